// A whole frame of the game in play: the real main scene with a full board, the clock running,
// the music looping and the panels over the board. Reports the time per frame and the heap
// allocations per frame.
//   BM_GameFrameSteady    no input: the frame the game spends most of its time in
//   BM_GameFrameRemoving  a hinted pair pressed every 30 frames: lift, link line, slide,
//                         burst and reshuffle checks running
//   BM_GameFrameDrawn     the steady frame plus drawing it with the software renderer
//   BM_GameFrameSelected  one tile selected and left so: its highlight pulses phase after phase
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "HeadlessGame.h"
#include "board/TypeAction.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Ads.h"
#include "platform/services/HostBridge.h"
#include "platform/services/Resources.h"
#include "scene/BoardScene.h"
#include "scene/GameHooks.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/bar.h"
#include "services/Settings.h"

namespace {

constexpr float kDt = bench::HeadlessGame::kDt;

// A running game on the headless runtime with level 1 on the screen and input open.
class Game : public bench::HeadlessGame {
 public:
  Game() : HeadlessGame(5) {
    Frames(2);
    StartLevel();
  }
  void StartLevel() {
    Settings::SetLevel(1);
    MainCanvas::mainCanvas->Reset(true);
    while (!MainState::allowButton) {
      runtime().Frame(kDt);
    }
    Frames(120);  // the last entrance tweens have landed, the clock counts down
  }
  // Keeps the level going for ever: the clock is wound back before it runs out.
  static void WindClock() {
    bar& timer = *MainObjControl::main->barScript;
    if (timer.timer > timer.duration * 0.5F) {
      timer.timer = 1.0F;
    }
  }
  // Presses the pair the board's own availability scan finds; false when none is left.
  bool PressHintedPair() {
    TypeAction& board = *MainObjControl::main->typeAction;
    if (board.number >= board.winValue - 1 || !board.CheckIsAvailable() || !board.HINT_POS0 ||
        !board.HINT_POS1) {
      return false;
    }
    const Vec2 a = *board.HINT_POS0;
    const Vec2 b = *board.HINT_POS1;
    hooks().pressCell(a.R, a.C, nullptr);
    runtime().Frame(kDt);
    hooks().pressCell(b.R, b.C, nullptr);
    return true;
  }
};

void Report(benchmark::State& state, std::size_t allocsBefore, std::int64_t frames) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(frames);
}

// Frames with no input, the clock kept going; reports the allocations per frame.
void RunUntouched(benchmark::State& state, Game& game) {
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    Game::WindClock();
    game.runtime().Frame(kDt);
    ++frames;
  }
  Report(state, before, frames);
}

void BM_GameFrameSteady(benchmark::State& state) {
  Game game;
  game.Frames(60);
  RunUntouched(state, game);
}
BENCHMARK(BM_GameFrameSteady)->Unit(benchmark::kMicrosecond);

void BM_GameFrameRemoving(benchmark::State& state) {
  Game game;
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    Game::WindClock();
    if (frames % 30 == 0 && !game.PressHintedPair()) {
      game.StartLevel();  // the board is nearly cleared: deal it again
    }
    game.runtime().Frame(kDt);
    ++frames;
  }
  Report(state, before, frames);
}
BENCHMARK(BM_GameFrameRemoving)->Unit(benchmark::kMicrosecond);

void BM_GameFrameSelected(benchmark::State& state) {
  Game game;
  TypeAction& board = *MainObjControl::main->typeAction;
  if (board.CheckIsAvailable() && board.HINT_POS0) {
    game.hooks().pressCell(board.HINT_POS0->R, board.HINT_POS0->C, nullptr);
  }
  game.Frames(60);  // the lift is over, the pulse has gone round
  RunUntouched(state, game);
}
BENCHMARK(BM_GameFrameSelected)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDrawn(benchmark::State& state) {
  Game game;
  engine::SoftwareRenderer& renderer = game.renderer();
  engine::Runtime& runtime = game.runtime();
  runtime.setDrawHook([&renderer, &runtime] { renderer.Draw(runtime.scene()); });
  game.Frames(60);
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    Game::WindClock();
    runtime.Frame(kDt);
    ++frames;
  }
  Report(state, before, frames);
  runtime.setDrawHook({});
}
BENCHMARK(BM_GameFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
