// The availability scan against two textbook pair searches (ScanPeers.h) on the same boards:
// full deals, boards half played, sparse boards of 35 faces, and dead boards reached by random
// play until no pair is left. Each benchmark times all three over its board set and reports
// the time per board and the game's ratio to each peer. All three must find the same first
// pair on every board, or the benchmark stops with an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ScanPeers.h"
#include "board/TypeAction.h"
#include "level/CuberCreater.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "tiles/Tessel.h"

namespace {

constexpr int kRows = 10;
constexpr int kCols = 14;
constexpr int kBoards = 64;

// The game's board controller holding one board, without a scene.
struct GameBoard {
  explicit GameBoard(const peers::Board& b) : tiles(b.rows, b.cols, nullptr) {
    board.SetBoardSize(b.rows, b.cols, 1.0F);
    for (int r = 0; r < b.rows; ++r) {
      for (int c = 0; c < b.cols; ++c) {
        store.push_back(std::make_unique<Tessel>());
        tiles(r, c) = store.back().get();
        const auto i = static_cast<std::size_t>(r * b.cols + c);
        tiles(r, c)->index = b.face[i];
        board.map(r, c) = b.occupied[i] != 0;
      }
    }
    board.listScipt = &tiles;
  }
  std::optional<peers::Pair> Scan() {
    if (!board.CheckIsAvailable() || !board.HINT_POS0) {
      return std::nullopt;
    }
    return peers::Pair{board.HINT_POS0->R, board.HINT_POS0->C, board.HINT_POS1->R,
                       board.HINT_POS1->C};
  }

  TypeAction board;
  std::vector<std::unique_ptr<Tessel>> store;
  Grid<Tessel*> tiles;
};

enum class Set { Full, Half, Sparse35, Dead };

// Deals with the game's own deal and plays random linked pairs away.
class BoardMaker {
 public:
  BoardMaker() : runtime_(Config()) {
    engine::SceneObject& obj = runtime_.scene().CreateObject("Board");
    creater_ = &obj.AddComponent<CuberCreater>();
    creater_->numberRow = kRows;
    creater_->numberCol = kCols;
    runtime_.scene().FinishBuild(obj);
  }

  std::vector<peers::Board> Make(Set set) {
    std::vector<peers::Board> out;
    while (static_cast<int>(out.size()) < kBoards) {
      const int level = set == Set::Sparse35 ? 20 + Roll(81) : 1 + Roll(100);
      peers::Board b = Deal(level);
      const int tiles = (kRows - 2) * (kCols - 2);
      bool keep = true;
      switch (set) {
        case Set::Full:
          break;
        case Set::Half:
          keep = PlayDownTo(b, tiles / 2, true);
          break;
        case Set::Sparse35:
          keep = PlayDownTo(b, tiles / 4, true);
          break;
        case Set::Dead:
          keep = PlayDownTo(b, 0, false) && Live(b) > 0;
          break;
      }
      if (keep) {
        out.push_back(std::move(b));
      }
    }
    return out;
  }

 private:
  static engine::Runtime::Config Config() {
    engine::Runtime::Config config;
    config.seed = 99;
    return config;
  }
  int Roll(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  peers::Board Deal(int level) {
    creater_->RandomMap(level);
    peers::Board b;
    b.rows = kRows;
    b.cols = kCols;
    b.occupied.assign(static_cast<std::size_t>(kRows * kCols), 0);
    b.face.assign(b.occupied.size(), 0);
    std::size_t next = 0;
    for (int r = 1; r < kRows - 1; ++r) {
      for (int c = 1; c < kCols - 1; ++c) {
        const auto i = static_cast<std::size_t>(r * kCols + c);
        b.occupied[i] = 1;
        b.face[i] = creater_->pool[next++];
      }
    }
    return b;
  }
  static int Live(const peers::Board& b) {
    int n = 0;
    for (const auto o : b.occupied) {
      n += o;
    }
    return n;
  }
  // Removes random linked equal pairs until `left` tiles remain; with `reshuffle`, a dead board
  // is reshuffled as the game does, otherwise the play stops there (true only when it is dead).
  bool PlayDownTo(peers::Board& b, int left, bool reshuffle) {
    peers::Rays linked;
    for (int guard = 0; guard < 1000; ++guard) {
      if (Live(b) <= left) {
        return reshuffle;
      }
      std::vector<peers::Pair> pairs;
      for (int i = 0; i < kRows * kCols; ++i) {
        for (int k = i + 1; k < kRows * kCols; ++k) {
          const auto a = static_cast<std::size_t>(i);
          const auto z = static_cast<std::size_t>(k);
          if (b.occupied[a] != 0 && b.occupied[z] != 0 && b.face[a] == b.face[z] &&
              linked(b, i / kCols, i % kCols, k / kCols, k % kCols)) {
            pairs.push_back({i / kCols, i % kCols, k / kCols, k % kCols});
          }
        }
      }
      if (pairs.empty()) {
        if (!reshuffle) {
          return true;
        }
        Reshuffle(b);
        continue;
      }
      const peers::Pair p = pairs[static_cast<std::size_t>(Roll(static_cast<int>(pairs.size())))];
      b.occupied[static_cast<std::size_t>(p.r0 * kCols + p.c0)] = 0;
      b.occupied[static_cast<std::size_t>(p.r1 * kCols + p.c1)] = 0;
    }
    return false;
  }
  void Reshuffle(peers::Board& b) {
    std::vector<int> faces;
    for (std::size_t i = 0; i < b.occupied.size(); ++i) {
      if (b.occupied[i] != 0) {
        faces.push_back(b.face[i]);
      }
    }
    for (std::size_t i = 0; i < b.occupied.size(); ++i) {
      if (b.occupied[i] != 0) {
        const auto k = static_cast<std::size_t>(Roll(static_cast<int>(faces.size())));
        b.face[i] = faces[k];
        faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
  }

  engine::Runtime runtime_;
  CuberCreater* creater_ = nullptr;
  std::mt19937 rng_{4242};
};

using Clock = std::chrono::steady_clock;

void BM_AvailabilityScanAgainstPeers(benchmark::State& state, Set set) {
  BoardMaker maker;
  const std::vector<peers::Board> boards = maker.Make(set);
  std::vector<std::unique_ptr<GameBoard>> game;
  for (const peers::Board& b : boards) {
    game.push_back(std::make_unique<GameBoard>(b));
  }
  peers::PairOrder order;
  peers::Rays rays;
  peers::BreadthFirst bfs;
  int found = 0;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const auto want = game[i]->Scan();
    if (order.First(boards[i], rays) != want || order.First(boards[i], bfs) != want) {
      state.SkipWithError(("the searches disagree on board " + std::to_string(i)).c_str());
      return;
    }
    found += want ? 1 : 0;
  }
  // Each board is scanned once untimed and then a few times in a row, as the game scans the
  // one board it holds (its tiles touched every frame), so that all three work on data in the
  // cache.
  constexpr int kRepeat = 8;
  double gameNs = 0;
  double raysNs = 0;
  double bfsNs = 0;
  auto timed = [](auto&& scan) {
    benchmark::DoNotOptimize(scan());
    const auto t0 = Clock::now();
    for (int k = 0; k < kRepeat; ++k) {
      benchmark::DoNotOptimize(scan());
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    for (std::size_t i = 0; i < boards.size(); ++i) {
      gameNs += timed([&] { return game[i]->board.CheckIsAvailable(); });
      raysNs += timed([&] { return order.First(boards[i], rays).has_value(); });
      bfsNs += timed([&] { return order.First(boards[i], bfs).has_value(); });
    }
  }
  const double scans =
      static_cast<double>(state.iterations()) * static_cast<double>(boards.size()) * kRepeat;
  state.counters["game_ns"] = gameNs / scans;
  state.counters["rays_ns"] = raysNs / scans;
  state.counters["bfs_ns"] = bfsNs / scans;
  state.counters["game_vs_rays"] = gameNs / raysNs;
  state.counters["game_vs_bfs"] = gameNs / bfsNs;
  state.counters["with_pair"] = found;
}
const bool kRegistered = [] {
  const std::pair<const char*, Set> sets[] = {
      {"full", Set::Full}, {"half", Set::Half}, {"sparse35", Set::Sparse35}, {"dead", Set::Dead}};
  for (const auto& [name, set] : sets) {
    benchmark::RegisterBenchmark((std::string("BM_AvailabilityScanAgainstPeers/") + name).c_str(),
                                 BM_AvailabilityScanAgainstPeers, set)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
