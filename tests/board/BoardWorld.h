#pragma once
// A headless run holding the board part of the scene: the registry, a sound player whose cues
// are counted, the board camera, the board itself loaded as on the main canvas's first frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/PathOracle.h"
#include "board/TypeAction.h"
#include "effects/BoomControl.h"
#include "level/CuberCreater.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "scene/BoardScene.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "services/MainAudio.h"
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
    MainState::state = MainState::State::Home;
    MainState::allowButton = false;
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

  // Deals faces in pairs whose two tiles no link joins on a full board (so no two tiles of
  // the board match), keeping every face count even; the test then pairs up the cells it wants.
  void UniqueFaces() {
    const TypeAction& b = board();
    Grid<bool> full(b.row, b.col, false);
    std::vector<Vec2> cells;
    for (int r = 1; r < b.row - 1; ++r) {
      for (int c = 1; c < b.col - 1; ++c) {
        full(r, c) = true;
        cells.emplace_back(r, c);
      }
    }
    std::vector<bool> used(cells.size(), false);
    int face = 1000;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (used[i]) {
        continue;
      }
      std::size_t partner = cells.size();
      for (std::size_t j = i + 1; j < cells.size(); ++j) {
        if (!used[j] && (partner == cells.size() ||
                         FewestSegments(full, cells[i], cells[j]) == 0)) {
          partner = j;
          if (FewestSegments(full, cells[i], cells[j]) == 0) {
            break;
          }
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
  // Makes the two cells match, giving the first cell's old partner the second cell's old face.
  void SameFace(int r1, int c1, int r2, int c2) {
    const int fa = Tile(r1, c1)->index;
    const int fb = Tile(r2, c2)->index;
    if (fa == fb) {
      return;
    }
    for (int r = 1; r < board().row - 1; ++r) {
      for (int c = 1; c < board().col - 1; ++c) {
        if ((r != r1 || c != c1) && Tile(r, c)->index == fa) {
          Tile(r, c)->index = fb;
          Tile(r2, c2)->index = fa;
          return;
        }
      }
    }
    Tile(r2, c2)->index = fa;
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
        const std::string at = " at " + std::to_string(r) + "," + std::to_string(c);
        const bool margin = r == 0 || c == 0 || r == b.row - 1 || c == b.col - 1;
        const Tessel* t = (*b.listScipt)(r, c);
        if (margin) {
          if (b.map(r, c) || t != nullptr) {
            return "margin not empty" + at;
          }
          continue;
        }
        if (t == nullptr || (*b.listTessel)(r, c)->GetComponent<Tessel>() != t) {
          return "tile grids disagree" + at;
        }
        if (b.map(r, c) == t->isDie()) {
          return "occupied flag does not match the tile's state" + at;
        }
        if (!t->isDie()) {
          if (t->row != r || t->col != c) {
            return "live tile thinks it is elsewhere" + at;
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
  static engine::Runtime::Config Config(std::uint64_t seed, const std::string& assets,
                                        engine::App* app) {
    engine::Runtime::Config config;
    config.seed = seed;
    config.assetsDir = assets;
    config.app = app;
    return config;
  }
};
