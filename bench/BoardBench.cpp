// The board: pair search, a full availability scan, one reshuffle, one level deal, a steady
// frame of a board in play and a whole level played by hints. Heap allocations are reported
// per iteration.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "board/TypeAction.h"
#include "level/CuberCreater.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/ui/Render.h"
#include "scene/BoardScene.h"
#include "screens/MainObjControl.h"
#include "services/MainAudio.h"
#include "support/StandInLevelStart.h"
#include "tiles/Tessel.h"

namespace {

constexpr float kFrame = 1.0F / 60.0F;

engine::Runtime::Config Config() {
  engine::Runtime::Config config;
  config.assetsDir = TESSIT_ASSETS_DIR;
  // A fixed seed starts the runtime's random numbers alike on every run, so timings compare.
  config.seed = 7;
  return config;
}

// The board part of the scene, loaded as on the main canvas's first frame.
struct BenchBoard {
  BenchBoard() : runtime(Config()) {
    engine::Scene& s = runtime.scene();
    engine::SceneObject& reg = s.CreateObject("MainObjControl");
    MainObjControl& registry = reg.AddComponent<MainObjControl>();
    s.FinishBuild(reg);
    engine::SceneObject& sound = s.CreateObject("MainAudio");
    auto& player = sound.AddComponent<MainAudio>();
    // The bound is inclusive and SoundStar is the last value entered: each audio type from 0 up to
    // it gets an entry with a null clip, so the player has a list without loading sounds.
    for (int i = 0; i <= static_cast<int>(TypeAudio::SoundStar); ++i) {
      player.listInputAudio.push_back({static_cast<TypeAudio>(i), nullptr});
    }
    s.FinishBuild(sound);
    engine::SceneObject& cam = s.CreateObject("Main Camera");
    auto& camera = cam.AddComponent<engine::Camera>();
    PlaceBoardCamera(camera);
    s.setMainCamera(&camera);
    s.FinishBuild(cam);
    parts = BuildBoardScene(s, camera, registry);
    PreloadBoard();
  }
  TypeAction& board() const { return *parts.typeAction; }
  CuberCreater& creater() const { return *parts.cuberCreater; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kFrame);
    }
  }
  // Plays one hinted pair; false when the level is over.
  bool PlayHint() {
    if (board().isGameOver) {
      return false;
    }
    board().Find();
    if (!board().found0 || !board().found1) {
      return false;
    }
    // Both cells are copied before the first Press, because found0 and found1 belong to the board
    // and a press runs game code that may change them.
    const Vec2 a = *board().found0;
    const Vec2 b = *board().found1;
    creater().listScipt(a.R, a.C)->Press();
    creater().listScipt(b.R, b.C)->Press();
    return true;
  }

  // Declared before parts, so it is built first and destroyed last; parts refers to components
  // living in this runtime's scene.
  engine::Runtime runtime;
  BoardSceneParts parts;
};

// `before` must be read after the setup, or the setup's allocations count too. kAvgIterations
// divides the difference by the iterations: 600 allocations over 200 iterations show as 3.
void ReportAllocs(benchmark::State& state, std::size_t before) {
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_BoardPairSearch(benchmark::State& state) {
  BenchBoard b;
  StandInLevelStart(1);
  // A board in mid-game: every other pair removed by play.
  for (int i = 0; i < 24 && b.PlayHint(); ++i) {
    b.Frames(15);
  }
  TypeAction& board = b.board();
  std::vector<std::pair<Vec2, Vec2>> pairs;
  for (int r = 1; r < board.row - 1; ++r) {
    for (int c = 1; c < board.col - 1; ++c) {
      if (board.map(r, c)) {
        // Each occupied cell is paired with the one mirrored through the board's centre: with 10
        // rows and 14 columns, (2, 3) goes with (7, 10). The mirrored cell is not tested, so it
        // may be empty.
        pairs.emplace_back(Vec2(r, c), Vec2(board.row - 1 - r, board.col - 1 - c));
      }
    }
  }
  std::size_t next = 0;
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    const auto& [a, z] = pairs[next];
    next = (next + 1) % pairs.size();
    // pos1 is kept equal to the first cell handed to the search, and is reset after the loop so
    // the last pair does not stay in the board.
    board.pos1 = a;
    benchmark::DoNotOptimize(board.CheckpairOnly(a, z));
  }
  board.pos1.reset();
  ReportAllocs(state, before);
}
BENCHMARK(BM_BoardPairSearch);

void BM_BoardAvailabilityScanFullBoard(benchmark::State& state) {
  BenchBoard b;
  StandInLevelStart(1);
  const bool dead = state.range(0) != 0;
  if (dead) {
    // No two tiles match: the scan tries every root against every later cell.
    for (int r = 1; r < b.board().row - 1; ++r) {
      for (int c = 1; c < b.board().col - 1; ++c) {
        // Row times 100 plus column is unique while columns stay below 100: cell (2, 5) gets 205,
        // and no other cell can.
        b.creater().listScipt(r, c)->index = r * 100 + c;
      }
    }
  }
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.board().CheckIsAvailable());
  }
  ReportAllocs(state, before);
  state.counters["roots"] = static_cast<double>(b.board().tcount);
}
BENCHMARK(BM_BoardAvailabilityScanFullBoard)->Arg(0)->Arg(1)->ArgNames({"dead"});

void BM_BoardReshuffle(benchmark::State& state) {
  BenchBoard b;
  StandInLevelStart(1);
  b.Frames(2);
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    // No frame runs between reshuffles, so the time is that of the call alone; each one starts
    // from the board the last one left.
    b.board().ReNew();
  }
  ReportAllocs(state, before);
}
BENCHMARK(BM_BoardReshuffle)->Unit(benchmark::kMicrosecond);

void BM_BoardLevelDeal(benchmark::State& state) {
  BenchBoard b;
  int level = 1;
  b.creater().ResetFromLevel(level);
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    b.board().SetMat();
    b.board().Reset();
    b.creater().ResetFromLevel(level);
    b.board().SetTypePlay(level);
    // Levels run from 1 to 100 and round again: 99 gives 100, and 100 gives 1.
    level = level % 100 + 1;
  }
  ReportAllocs(state, before);
}
BENCHMARK(BM_BoardLevelDeal)->Unit(benchmark::kMicrosecond);

void BM_BoardSteadyFrame(benchmark::State& state) {
  BenchBoard b;
  StandInLevelStart(2);
  b.Frames(2);
  // A tile selected and flashing, a hint raised; no press and no new routine from here on.
  b.board().Find();
  b.creater().listScipt(4, 6)->Press();
  // Two seconds of game time pass before the count is read, which keeps the allocations made by
  // the press and its first frames out of the result.
  b.Frames(120);
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    b.runtime.Frame(kFrame);
  }
  ReportAllocs(state, before);
}
BENCHMARK(BM_BoardSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_BoardWholeLevel(benchmark::State& state) {
  BenchBoard b;
  int level = 1;
  std::int64_t frames = 0;
  const std::size_t before = bench::AllocationCount();
  for (auto _ : state) {
    b.board().SetMat();
    StandInLevelStart(level);
    level = level % 100 + 1;
    // Ends when the level is over or Find leaves no pair. The next pair is pressed after only 4
    // frames, and 40 more follow the last one. A level of 48 hinted pairs therefore adds 48 * 4 +
    // 40 = 232 frames.
    while (b.PlayHint()) {
      b.Frames(4);
      frames += 4;
    }
    b.Frames(40);
    frames += 40;
  }
  ReportAllocs(state, before);
  state.counters["frames_per_level"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardWholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
