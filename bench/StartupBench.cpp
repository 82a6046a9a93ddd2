// Start-up and the memory of a whole game, on the headless runtime with the real main scene.
//   BM_StartupToHomeDrawn  building the runtime, the renderer and the main scene, the frames
//                          until the home panel is up, and drawing that screen once
//   BM_WholeGamePeakMemory levels 1 to 100 played in a row through tile presses and button
//                          taps; reports the process's peak resident set size over the game
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "HeadlessGame.h"
#include "board/TypeAction.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Ads.h"
#include "platform/services/HostBridge.h"
#include "platform/services/Resources.h"
#include "scene/GameHooks.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "services/Settings.h"

namespace {

constexpr float kDt = bench::HeadlessGame::kDt;

using Session = bench::HeadlessGame;

bool HomeShown() {
  return MainState::state == MainState::State::Home && MainCanvas::mainCanvas != nullptr &&
         MainCanvas::mainCanvas->startGameScript->gameObject().activeInHierarchy();
}

void BM_StartupToHomeDrawn(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    auto session = std::make_unique<Session>(3);
    session->runtime().Frame(kDt);  // the main canvas preloads on its first frame
    frames = 1 + session->FramesUntil(HomeShown, 60);
    if (frames == 0) {
      state.SkipWithError("the home screen never came up");
      return;
    }
    session->renderer().Draw(session->runtime().scene());
    benchmark::DoNotOptimize(session->renderer().frame());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartupToHomeDrawn)->Unit(benchmark::kMillisecond);

// One line of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 when it cannot be read.
double StatusBytes(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
        line[key.size()] == ':') {
      return std::stod(line.substr(key.size() + 1)) * 1024.0;
    }
  }
  return 0.0;
}

// Hands freed heap back and starts the peak over from the current size (Linux 4.0 and on).
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Plays one level from its open gate to the win panel with the board's own availability
// scan: one press a frame, the first tile then its partner.
bool PlayLevel(Session& game) {
  TypeAction& board = *MainObjControl::main->typeAction;
  std::optional<Vec2> second;
  for (int i = 0; i < 3000; ++i) {
    if (MainCanvas::mainCanvas->winScript->gameObject().activeInHierarchy()) {
      return true;
    }
    if (board.pos1 && second) {
      game.hooks().pressCell(second->R, second->C, nullptr);
      second.reset();
    } else if (board.pos1) {
      game.hooks().pressCell(board.pos1->R, board.pos1->C, nullptr);  // drop a stray pick
    } else if (board.CheckIsAvailable() && board.HINT_POS0 && board.HINT_POS1) {
      game.hooks().pressCell(board.HINT_POS0->R, board.HINT_POS0->C, nullptr);
      second = board.HINT_POS1;
    }
    game.runtime().Frame(kDt);
  }
  return false;
}

// Every tile on its cell: the entrance has landed.
bool Landed() {
  const TypeAction& b = *MainObjControl::main->typeAction;
  for (int r = 1; r < b.row - 1; ++r) {
    for (int c = 1; c < b.col - 1; ++c) {
      const engine::Point3 at = (*b.listTessel)(r, c)->transform().localPosition();
      if (at.x != b.POS(r, c).x || at.z != b.POS(r, c).z) {
        return false;
      }
    }
  }
  return true;
}

bool LevelOpen(int level) {
  return MainState::state == MainState::State::Ingame && MainState::allowButton &&
         Settings::GetLevel() == level && Landed();
}

void BM_WholeGamePeakMemory(benchmark::State& state) {
  constexpr int kLevels = 100;
  for (auto _ : state) {
    ResetPeak();
    const double before = StatusBytes("VmRSS");
    Session game(3);
    bool ok = game.FramesUntil(HomeShown, 60) >= 0 && game.Tap("StartGameScript/ContinueClick");
    for (int level = 1; ok && level <= kLevels; ++level) {
      const WinScript& win = *MainCanvas::mainCanvas->winScript;
      ok = game.FramesUntil([level] { return LevelOpen(level); }, 3000) >= 0 && PlayLevel(game) &&
           game.FramesUntil([&win] { return win.allowButton; }, 300) >= 0 &&
           (level == kLevels || game.Tap("WinScript/ContinueButton"));
    }
    if (!ok || Settings::GetMaxLevel() != kLevels) {
      state.SkipWithError("the game was not played through");
      return;
    }
    state.counters["rss_before"] = benchmark::Counter(before, benchmark::Counter::kDefaults,
                                                      benchmark::Counter::OneK::kIs1024);
    state.counters["peak_rss"] = benchmark::Counter(
        StatusBytes("VmHWM"), benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
    state.counters["frames"] = static_cast<double>(game.runtime().frame());
  }
}
BENCHMARK(BM_WholeGamePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
