#pragma once
// A headless run holding the board part of the scene: the registry, a sound player whose cues
// are counted, the board camera, the board itself loaded as on the main canvas's first frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/PathOracle.h"
#include "board/TypeAction.h"
#include "effects/BoomControl.h"
#include "level/CuberCreater.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/ui/Render.h"
#include "scene/BoardScene.h"
#include "scene/GameStatics.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "services/MainAudio.h"
#include "support/StandInLevelStart.h"
#include "tiles/Tessel.h"

inline constexpr float kDt = 1.0F / 60.0F;

// Application services that keep the log lines.
class LogRecorder : public engine::App {
 public:
  bool OpenUrl(std::string_view /*url*/) override { return false; }
  void Log(std::string_view line) override { lines.emplace_back(line); }
  [[nodiscard]] int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : lines) {
      n += l == line ? 1 : 0;
    }
    return n;
  }
  std::vector<std::string> lines;
};

struct BoardOptions {
  std::uint64_t seed = 1;
  // Board size with margins; the scene's own is 10 x 14.
  int rows = 10;
  int cols = 14;
  float aspect = 640.0F / 1136.0F;
  std::string assets = TESSIT_ASSETS_DIR;
};

class BoardWorld {
 public:
  BoardWorld() : BoardWorld(BoardOptions{}) {}
  explicit BoardWorld(const BoardOptions& options)
      : runtime(Config(options.seed, options.assets, &log)) {
    ResetGameStatics();
    engine::Scene& s = runtime.scene();
    engine::SceneObject& reg = s.CreateObject("MainObjControl");
    registry = &reg.AddComponent<MainObjControl>();
    s.FinishBuild(reg);

    engine::SceneObject& sound = s.CreateObject("MainAudio");
    auto& player = sound.AddComponent<MainAudio>();
    for (int i = 0; i <= static_cast<int>(TypeAudio::SoundStar); ++i) {
      player.listInputAudio.push_back({static_cast<TypeAudio>(i), nullptr});
    }
    s.FinishBuild(sound);
    audio = &player;

    engine::SceneObject& cam = s.CreateObject("Main Camera");
    camera = &cam.AddComponent<engine::Camera>();
    PlaceBoardCamera(*camera);
    camera->aspect = options.aspect;
    s.setMainCamera(camera);
    s.FinishBuild(cam);

    parts = BuildBoardScene(s, *camera, *registry);
    parts.cuberCreater->numberRow = options.rows;
    parts.cuberCreater->numberCol = options.cols;
    PreloadBoard();
  }

  TypeAction& board() const { return *parts.typeAction; }
  CuberCreater& creater() const { return *parts.cuberCreater; }
  Tessel* Tile(int r, int c) const { return creater().listScipt(r, c); }
  engine::SceneObject* Object(int r, int c) const { return creater().listTessel(r, c); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kDt);
    }
  }
  // Times a cue has been played.
  [[nodiscard]] std::uint64_t Cue(TypeAudio type) const {
    const engine::AudioSource* s = audio->Source(type);
    return s != nullptr ? s->playCount() : 0;
  }
  // A press on the tile in a cell, as the engine delivers it to the tile.
  void Press(int r, int c) { Tile(r, c)->Press(); }

  // Deals faces in pairs whose two tiles no link joins on a full board, so that no two tiles
  // match and every face count stays even; SameFace then pairs up the cells a test wants.
  void UniqueFaces() {
    fixed_.clear();
    Repair();
  }
  // Makes the two cells a matching pair; every other tile is paired anew as above.
  void SameFace(int r1, int c1, int r2, int c2) {
    const Vec2 a(r1, c1);
    const Vec2 b(r2, c2);
    std::erase_if(fixed_, [&](const std::pair<Vec2, Vec2>& p) {
      return p.first == a || p.second == a || p.first == b || p.second == b;
    });
    fixed_.emplace_back(a, b);
    Repair();
  }
  // Removes a tile as a burst does: state die, cell empty, object hidden.
  void Clear(int r, int c) {
    Tile(r, c)->SetDie();
    board().map(r, c) = false;
    Object(r, c)->SetActive(false);
  }

  // The board's invariants; an empty string when they hold.
  [[nodiscard]] std::string Broken() const {
    const TypeAction& b = board();
    std::map<int, int> faces;
    for (int r = 0; r < b.row; ++r) {
      for (int c = 0; c < b.col; ++c) {
        auto at = [r, c] { return " at " + std::to_string(r) + "," + std::to_string(c); };
        const bool margin = r == 0 || c == 0 || r == b.row - 1 || c == b.col - 1;
        const Tessel* t = (*b.listScipt)(r, c);
        if (margin) {
          if (b.map(r, c) || t != nullptr) {
            return "margin not empty" + at();
          }
          continue;
        }
        if (t == nullptr || (*b.listTessel)(r, c)->GetComponent<Tessel>() != t) {
          return "tile grids disagree" + at();
        }
        if (b.map(r, c) == t->isDie()) {
          return "occupied flag does not match the tile's state" + at();
        }
        if (!t->isDie()) {
          if (t->row != r || t->col != c) {
            return "live tile thinks it is elsewhere" + at();
          }
          ++faces[t->index];
        }
      }
    }
    for (const auto& [face, n] : faces) {
      if (n % 2 != 0) {
        return "odd count of face " + std::to_string(face);
      }
    }
    return {};
  }

  LogRecorder log;
  engine::Runtime runtime;
  MainObjControl* registry = nullptr;
  MainAudio* audio = nullptr;
  engine::Camera* camera = nullptr;
  BoardSceneParts parts;

 private:
  void Repair() {
    const TypeAction& b = board();
    Grid<bool> full(b.row, b.col, false);
    Grid<bool> taken(b.row, b.col, false);
    int face = 2000;
    for (const auto& [p, q] : fixed_) {
      Tile(p.R, p.C)->index = face;
      Tile(q.R, q.C)->index = face;
      taken(p.R, p.C) = true;
      taken(q.R, q.C) = true;
      ++face;
    }
    // Cells next to the margin first: they are the ones that link most easily, so they take
    // partners from the inside.
    std::vector<Vec2> cells;
    std::vector<Vec2> inner;
    for (int r = 1; r < b.row - 1; ++r) {
      for (int c = 1; c < b.col - 1; ++c) {
        full(r, c) = true;
        if (taken(r, c)) {
          continue;
        }
        const bool edge = r == 1 || c == 1 || r == b.row - 2 || c == b.col - 2;
        (edge ? cells : inner).emplace_back(r, c);
      }
    }
    cells.insert(cells.end(), inner.begin(), inner.end());
    std::vector<bool> used(cells.size(), false);
    face = 1000;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (used[i]) {
        continue;
      }
      std::size_t partner = cells.size();
      for (std::size_t j = cells.size() - 1; j > i; --j) {
        if (used[j]) {
          continue;
        }
        if (partner == cells.size()) {
          partner = j;  // the fallback when every later cell links
        }
        if (FewestSegments(full, cells[i], cells[j]) == 0) {
          partner = j;
          break;
        }
      }
      used[i] = true;
      Tile(cells[i].R, cells[i].C)->index = face;
      if (partner < cells.size()) {
        used[partner] = true;
        Tile(cells[partner].R, cells[partner].C)->index = face;
      }
      ++face;
    }
  }

  std::vector<std::pair<Vec2, Vec2>> fixed_;

  static engine::Runtime::Config Config(std::uint64_t seed, const std::string& assets,
                                        engine::App* app) {
    engine::Runtime::Config config;
    config.seed = seed;
    config.assetsDir = assets;
    config.app = app;
    return config;
  }
};
