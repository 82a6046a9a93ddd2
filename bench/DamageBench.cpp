// Frames drawn again only where they changed, beside the same frames drawn in full, for both
// renderers on the game itself: level 1 in play with nothing selected (the clock's bar moves)
// and with a tile selected (its pulse too). Each iteration is one frame of the game and its
// draw (GL: finished with glFinish). Reports the share of the view drawn a frame, the share of
// frames that showed something new (the ones a window presents), the threads that drew them
// and the heap allocations a frame (software). BM_BurstFramesSoftware: pairs played one after
// the other, drawn by one thread as the page draws them; BM_BurstFramesGl: the same pairs drawn
// by the GL renderer at the phone page's density, the draw's time on the calling thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "HeadlessGame.h"
#include "OffscreenGl.h"
#include "board/TypeAction.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/render/BandWorkers.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "screens/MainObjControl.h"
#include "screens/bar.h"

namespace {

// Well within level 1's clock: every iteration stays in play.
constexpr int kFrames = 1200;

// Level 1 in play, its entrance over; with `selected`, the tile in cell 1, 1 pressed.
bool StartPlay(bench::HeadlessGame& game, bool selected) {
  game.Frames(2);
  if (!game.Tap("StartGameScript/StartPlayGame")) {
    return false;
  }
  game.Frames(45);
  if (!game.Tap("SelectLevelScript/1")) {
    return false;
  }
  game.Frames(300);
  std::string why;
  if (selected && !game.hooks().pressCell(1, 1, &why)) {
    return false;
  }
  game.Frames(30);
  return true;
}

double ViewPixels(const engine::Renderer& /*renderer*/) {
  const engine::RuntimeConfig& c = engine::runtimeConfig();
  return static_cast<double>(c.viewWidth) * c.viewHeight;
}

// Arguments: selected (0 or 1), full redraw (0 or 1).
void BM_PlayFrameSoftware(benchmark::State& state) {
  bench::HeadlessGame game(7);
  const bool full = state.range(1) != 0;
  if (!StartPlay(game, state.range(0) != 0)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  engine::SoftwareRenderer& renderer = game.renderer();
  renderer.Invalidate();
  renderer.Draw(game.runtime().scene());
  double drawn = 0.0;
  double threads = 0.0;
  int drawing = 0;
  int fresh = 0;
  std::int64_t frames = 0;
  const std::size_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    game.Frames(1);
    if (full) {
      renderer.Invalidate();
    }
    fresh += renderer.Draw(game.runtime().scene()) ? 1 : 0;
    drawn += static_cast<double>(renderer.drawnPixels());
    threads += renderer.lastThreads();
    drawing += renderer.lastThreads() > 0 ? 1 : 0;
    ++frames;
  }
  state.counters["view_share_drawn"] = drawn / (ViewPixels(renderer) * static_cast<double>(frames));
  state.counters["threads"] = drawing > 0 ? threads / drawing : 0.0;
  state.counters["new_frames"] = fresh / static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(frames);
  state.SetLabel(std::string(state.range(0) != 0 ? "tile selected" : "nothing selected") +
                 (full ? ", full redraw" : ", damaged part"));
}
BENCHMARK(BM_PlayFrameSoftware)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The offscreen GL and a renderer of it for `game`, in play as StartPlay leaves it; no renderer
// (the benchmark skipped, saying why) without GL here or when the level does not start.
std::unique_ptr<engine::GlRenderer> StartPlayGl(benchmark::State& state, bench::HeadlessGame& game,
                                                bool selected, const engine::GlApi*& gl) {
  std::string why;
  gl = bench::OffscreenGl(&why);
  if (gl == nullptr) {
    state.SkipWithError(("no GL here: " + why).c_str());
    return nullptr;
  }
  if (!StartPlay(game, selected)) {
    state.SkipWithError("level 1 did not start");
    return nullptr;
  }
  auto renderer = std::make_unique<engine::GlRenderer>(*game.runtime().svc().resources, *gl);
  if (!renderer->Init(&why)) {
    state.SkipWithError(why.c_str());
    return nullptr;
  }
  return renderer;
}

void BM_PlayFrameGl(benchmark::State& state) {
  bench::HeadlessGame game(7);
  const bool full = state.range(1) != 0;
  const engine::GlApi* gl = nullptr;
  const std::unique_ptr<engine::GlRenderer> made =
      StartPlayGl(state, game, state.range(0) != 0, gl);
  if (made == nullptr) {
    return;
  }
  engine::GlRenderer& renderer = *made;
  // As the window sets it on a GL driver that draws on the CPU.
  renderer.setComparesPixels(true);
  renderer.Draw(game.runtime().scene());
  gl->Finish();
  double drawn = 0.0;
  int fresh = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    game.Frames(1);
    if (full) {
      renderer.Invalidate();
    }
    fresh += renderer.Draw(game.runtime().scene()) ? 1 : 0;
    drawn += static_cast<double>(renderer.drawnPixels());
    gl->Finish();
    ++frames;
  }
  state.counters["view_share_drawn"] = drawn / (ViewPixels(renderer) * static_cast<double>(frames));
  state.counters["draw_calls"] = renderer.drawCalls();
  state.counters["new_frames"] = fresh / static_cast<double>(frames);
  state.SetLabel(std::string(state.range(0) != 0 ? "tile selected" : "nothing selected") +
                 (full ? ", full redraw" : ", damaged part"));
}
BENCHMARK(BM_PlayFrameGl)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Pairs one after the other on level 1, each pressed as soon as the one before has gone (its
// burst still flying): Step() runs one game frame, first pressing the next pair when it is due.
class BurstPlayer {
 public:
  explicit BurstPlayer(bench::HeadlessGame& game)
      : game_(game),
        board_(*MainObjControl::main->typeAction),
        clock_(*MainObjControl::main->barScript) {}

  void Step() {
    if (clock_.timer > clock_.duration * 0.5F) {
      clock_.timer = 1.0F;  // the level goes on
    }
    if (wait_ > 0) {
      --wait_;
    } else if (board_.number < board_.winValue - 2 && board_.CheckIsAvailable() &&
               board_.HINT_POS0 && board_.HINT_POS1) {
      // The second tile a few frames after the first, as a player's second touch.
      const Vec2 a = *board_.HINT_POS0;
      const Vec2 b = *board_.HINT_POS1;
      game_.hooks().pressCell(a.R, a.C, nullptr);
      game_.Frames(3);
      game_.hooks().pressCell(b.R, b.C, nullptr);
      wait_ = 6;
      ++pairs_;
    }
    game_.Frames(1);
  }
  [[nodiscard]] int pairs() const { return pairs_; }

 private:
  bench::HeadlessGame& game_;
  TypeAction& board_;
  bar& clock_;
  int wait_ = 0;
  int pairs_ = 0;
};

// Pairs bursting (BurstPlayer), drawn by the calling thread alone: the page's frame while pairs
// burst. The time is the draw's alone; frames: one game step and its draw each.
void BM_BurstFramesSoftware(benchmark::State& state) {
  bench::HeadlessGame game(7);
  if (!StartPlay(game, false)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  engine::SoftwareRenderer renderer(*game.runtime().svc().resources, 1);
  renderer.Draw(game.runtime().scene());
  BurstPlayer player(game);
  double drawn = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    player.Step();
    const auto start = std::chrono::steady_clock::now();
    renderer.Draw(game.runtime().scene());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    drawn += static_cast<double>(renderer.drawnPixels());
    ++frames;
  }
  state.counters["view_share_drawn"] = drawn / (ViewPixels(renderer) * static_cast<double>(frames));
  state.counters["pairs"] = player.pairs();
}
BENCHMARK(BM_BurstFramesSoftware)->Iterations(240)->UseManualTime()->Unit(benchmark::kMillisecond);

// Pairs bursting drawn by the GL renderer, at the phone page's density (1170 x 2078): the time
// is what the calling thread spends in the draw (recording, building the vertices, the GL calls),
// the GPU's own work finished outside it, as a page's main thread pays it.
void BM_BurstFramesGl(benchmark::State& state) {
  bench::HeadlessGame game(7);
  const engine::GlApi* gl = nullptr;
  const std::unique_ptr<engine::GlRenderer> made = StartPlayGl(state, game, false, gl);
  if (made == nullptr) {
    return;
  }
  engine::GlRenderer& renderer = *made;
  renderer.SetResolution(1170, 2078);
  renderer.Draw(game.runtime().scene());
  gl->Finish();
  BurstPlayer player(game);
  double drawn = 0.0;
  double calls = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    player.Step();
    const auto start = std::chrono::steady_clock::now();
    renderer.Draw(game.runtime().scene());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    gl->Finish();
    drawn += static_cast<double>(renderer.drawnPixels());
    calls += renderer.drawCalls();
    ++frames;
  }
  state.counters["view_share_drawn"] = drawn / (1170.0 * 2078.0 * static_cast<double>(frames));
  state.counters["draw_calls"] = calls / static_cast<double>(frames);
  state.counters["pairs"] = player.pairs();
}
BENCHMARK(BM_BurstFramesGl)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The recording alone while pairs burst, at the phone page's density (the view scaled into
// 1170 x 2078 pixels, as at device scale 3): what every renderer pays before it draws.
void BM_BurstFramesRecord(benchmark::State& state) {
  bench::HeadlessGame game(7);
  if (!StartPlay(game, false)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  engine::FrameRecorder recorder(*game.runtime().svc().resources, 1170, 2078);
  recorder.Record(game.runtime().scene());
  BurstPlayer player(game);
  double commands = 0.0;
  std::int64_t frames = 0;
  int changed = 0;
  for (auto _ : state) {
    player.Step();
    const auto start = std::chrono::steady_clock::now();
    changed += recorder.Record(game.runtime().scene()) ? 1 : 0;
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    commands += static_cast<double>(recorder.list().commands().size());
    ++frames;
  }
  state.counters["commands"] = commands / static_cast<double>(frames);
  state.counters["paints"] = static_cast<double>(recorder.list().paints().size());
  state.counters["changed"] = changed / static_cast<double>(frames);
}
BENCHMARK(BM_BurstFramesRecord)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A damaged square of the given side at the centre of the view in play (the board), drawn by
// the calling thread alone and in 16 bands shared with three helper threads, as the software
// renderer does either: where its switch between the two belongs
// (SoftwareRenderer::kThreadedArea).
struct Bands {
  const engine::DrawList* list = nullptr;
  engine::Framebuffer* frame = nullptr;
  float* depth = nullptr;
  engine::PixelRect area;
  int count = 1;
  std::vector<std::vector<std::uint8_t>> slots;
  static void Draw(void* self, int band) {
    auto* b = static_cast<Bands*>(self);
    const int rows = b->area.y1 - b->area.y0;
    engine::Rasterizer raster(*b->frame, b->depth, b->area.y0 + rows * band / b->count,
                              b->area.y0 + rows * (band + 1) / b->count, b->area.x0, b->area.x1);
    b->list->Run(raster, b->slots[static_cast<std::size_t>(band)]);
  }
};

void BM_DamagedSquare(benchmark::State& state) {
  bench::HeadlessGame game(7);
  if (!StartPlay(game, false)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  const engine::RuntimeConfig& config = engine::runtimeConfig();
  engine::FrameRecorder recorder(*game.runtime().svc().resources, config.viewWidth,
                                 config.viewHeight);
  recorder.Record(game.runtime().scene());
  engine::Framebuffer frame{config.viewWidth, config.viewHeight, {}};
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  std::vector<float> depth(frame.pixels.size());
  const auto side = static_cast<int>(state.range(0));
  const bool threaded = state.range(1) != 0;
  Bands bands;
  bands.list = &recorder.list();
  bands.frame = &frame;
  bands.depth = depth.data();
  bands.area = {(frame.width - side) / 2, (frame.height - side) / 2, (frame.width + side) / 2,
                (frame.height + side) / 2};
  bands.count = threaded ? 16 : 1;
  bands.slots.assign(16,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(recorder.list().slots())));
  engine::BandWorkers workers(threaded ? 3 : 0);
  for (auto _ : state) {
    workers.Run(bands.count, &Bands::Draw, &bands);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.counters["pixels"] = static_cast<double>(bands.area.area());
  state.SetLabel(threaded ? "4 threads" : "1 thread");
}
BENCHMARK(BM_DamagedSquare)
    ->ArgsProduct({{32, 64, 128, 192, 256, 320, 448, 640}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
