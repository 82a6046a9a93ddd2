// tessit in a phone browser: the game on the page's canvas, one frame step per animation
// frame. The page reaches it through window.tessit (see the page's shell): dump(),
// viewToPage(x, y), stats() and sounds().
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FrameLoop.h"
#include "app/GameConfig.h"
#include "app/ScriptSource.h"
#include "app/Session.h"
#include "level/TesselShader.h"
#include "platform/backends/web/WebApp.h"
#include "platform/backends/web/WebBackend.h"
#include "platform/backends/web/WebPrefs.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/routines/Routine.h"
#include "platform/routines/Scheduler.h"
#include "platform/services/Audio.h"
#include "platform/services/Preloader.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"

namespace {

// At most this many frame steps run at once when the page goes to the background during
// play: long enough for the pause panel's fade to come and go before the page stops getting
// frames.
constexpr int kHiddenSteps = 45;

// The start's decoding runs in slices this long (plus the last file's own time), each a task
// of its own, so the page never stalls long enough for a touch or a scroll to wait on it (a
// phone's slower CPU may take four times as long).
constexpr std::chrono::milliseconds kStartSlice{4};

// clang-format off
EM_JS(int, tessit_page_wants_software, (), {
  return new URLSearchParams(window.location.search).get("renderer") === "software" ? 1 : 0;
});

EM_JS(void, tessit_page_started, (), {
  if (Module.tessitStarted) Module.tessitStarted();
});
// clang-format on

// A page's run: its backend, its session and the frame loop, in the order they are built.
class WebGame {
 public:
  WebGame()
      : backend_(tessit_page_wants_software() != 0 ? engine::RendererKind::Software
                                                   : engine::RendererKind::Gl),
        session_(PageParts()) {}

  // The canvas and the runtime; the scene starts once Preload has decoded every asset.
  bool Open() {
    std::string why;
    if (!backend_.Open(&why)) {
      session_.app().Error("tessit: " + why);
      return false;
    }
    preloader_ =
        std::make_unique<engine::Preloader>(*session_.Prepare(backend_).svc().resources,
                                            std::vector<std::string>{"Images", "ui", "sounds"});
    return true;
  }

  // One slice of the start's decoding; true once every asset is in.
  bool Preload() {
    if (preloader_->Step(kStartSlice)) {
      return false;
    }
    preloader_.reset();
    return true;
  }

  // The renderer, while the assets are decoded, in tasks of their own: BeginRenderer twice
  // (the context, its shaders), then StartRenderer; Start keeps it.
  void BeginRenderer() { backend_.BeginRenderer(*session_.runtime().svc().resources); }
  bool StartRenderer() {
    std::string why;
    if (!backend_.StartRenderer(*session_.runtime().svc().resources, &why)) {
      session_.app().Error("tessit: cannot draw: " + why);
      return false;
    }
    return true;
  }

  bool Start() {
    if (!session_.Start(backend_)) {
      return false;
    }
    engine::Resources& resources = *session_.runtime().svc().resources;
    for (const char* folder : {"ui", "Images"}) {
      const std::vector<const engine::Texture*>& some = resources.LoadAll(folder);
      pictures_.insert(pictures_.end(), some.begin(), some.end());
    }
    loop_ = std::make_unique<FrameLoop>(backend_, session_.runtime(), session_.hooks(), script_,
                                        FrameLoop::Limits{});
    backend_.setHiddenHook([this] { RunWhileHidden(); });
    return true;
  }

  // One slice of readying the pictures for drawing, the interface's first, so the first frames
  // do not pay for it (see engine::Renderer::Prepare); true while pictures are left.
  bool PreparePictures() {
    engine::Renderer* renderer = backend_.renderer();
    const double until = emscripten_get_now() + static_cast<double>(kStartSlice.count());
    while (renderer != nullptr && prepared_ < pictures_.size()) {
      renderer->Prepare(*pictures_[prepared_++]);
      if (emscripten_get_now() >= until) {
        break;
      }
    }
    return renderer != nullptr && prepared_ < pictures_.size();
  }

  // One animation frame.
  void Step() {
    if (backend_.hidden()) {
      return;
    }
    Timed();
  }

  const std::string& Dump() { return loop_->driver().Dump(); }
  [[nodiscard]] bool switching() const {
    const GameHooks& hooks = session_.hooks();
    return hooks.switching && hooks.switching();
  }
  engine::WebBackend& backend() { return backend_; }

  // Frames, and the mean frame step (everything but drawing) and draw time in milliseconds.
  [[nodiscard]] double frames() const { return static_cast<double>(frames_); }
  [[nodiscard]] double stepMs() const {
    return frames_ > 0 ? (stepMs_ - backend_.drawMs()) / static_cast<double>(frames_) : 0.0;
  }
  [[nodiscard]] double drawMs() const {
    return frames_ > 0 ? backend_.drawMs() / static_cast<double>(frames_) : 0.0;
  }

 private:
  // The page's part of a session: the console log and new tabs, local storage, offline
  // advertising, a new seed every visit.
  static Session::Parts PageParts() {
    Session::Parts parts;
    auto app = std::make_unique<engine::WebApp>();
    auto prefs = std::make_unique<engine::WebPrefs>(engine::runtimeConfig().dataFolder, app.get());
    prefs->Load();
    parts.app = std::move(app);
    parts.prefs = std::move(prefs);
    parts.ads.mode = engine::AdService::Mode::Offline;
    // A page has one thread: the advertising service answers on frames.
    parts.ads.delivery = engine::AdService::Delivery::Frames;
    parts.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    parts.assetsDir = TESSIT_ASSETS_DIR;
    return parts;
  }

  void Timed() {
    const double start = emscripten_get_now();
    backend_.BeginFrame(start);
    loop_->Step();
    const double end = emscripten_get_now();
    backend_.EndFrame(end);
    stepMs_ += end - start;
    ++frames_;
  }

  // The page went to the background: the frame loop tells the game the player left, which
  // opens the pause panel during play; its fade runs to the end now, nothing drawn. Where no
  // pause opens (another screen, a level's entrance) the game stops at once, its clock with it.
  void RunWhileHidden() {
    loop_->Step();
    const GameHooks& hooks = session_.hooks();
    for (int i = 1; i < kHiddenSteps && hooks.switching && hooks.switching(); ++i) {
      loop_->Step();
    }
  }

  engine::WebBackend backend_;
  Session session_;
  std::unique_ptr<engine::Preloader> preloader_;
  ScriptSource script_;
  std::unique_ptr<FrameLoop> loop_;
  std::vector<const engine::Texture*> pictures_;
  std::size_t prepared_ = 0;
  std::uint64_t frames_ = 0;
  double stepMs_ = 0.0;
};

std::unique_ptr<WebGame> gGame;
double gPoint[2] = {0.0, 0.0};

// Whether the start has run to its end (Running) or stopped on an error (Failed).
enum class Start { Going, Running, Failed };
Start gStart = Start::Going;
bool gDecoded = false;
// The start's routine, advanced once per animation frame until it ends.
engine::Scheduler gStartSteps;
std::uint64_t gStartFrame = 0;

// Until the GPU has done what it was given, asked each frame without waiting where it can be.
engine::Routine UntilDrawn(engine::WebBackend& backend) {
  while (!backend.DrawingDone()) {
    co_await engine::NextFrame{};
  }
}

// The page's start. The decoding runs in tasks between the frames while the renderer is
// made and warmed up, each of its steps in an animation frame of its own; then the scene,
// the pictures readied for drawing, the first frame, and showing it. Wherever the GPU works
// in the background (compiling, warming up, drawing the first frame, copying it to the
// canvas), frames pass until it is done, so the page never stalls on it.
engine::Routine StartPage(WebGame& game) {
  engine::WebBackend& backend = game.backend();
  game.BeginRenderer();  // the WebGL context
  co_await engine::NextFrame{};
  game.BeginRenderer();  // its shaders, handed to the GPU to compile
  co_await engine::NextFrame{};
  while (!backend.RendererCompiled()) {
    co_await engine::NextFrame{};
  }
  if (!game.StartRenderer()) {
    gStart = Start::Failed;
    co_return;
  }
  co_await engine::NextFrame{};
  while (backend.WarmUpRenderer()) {
    co_await engine::NextFrame{};
  }
  while (!gDecoded) {
    co_await engine::NextFrame{};
  }
  if (!game.Start()) {
    gStart = Start::Failed;
    co_return;
  }
  do {
    co_await engine::NextFrame{};
  } while (game.PreparePictures());
  co_await UntilDrawn(backend);
  // The first two frames, each drawn and then copied to the canvas while the GPU's drawing
  // is waited for: the second is the first drawn and copied in part, which the GPU prepares
  // for too. The canvas stays hidden under the loading screen until then, so the browser,
  // which reads a shown WebGL canvas back when it paints, never waits for that work. The
  // frames are held while the GPU works, so its time does not count as the game's.
  for (int frame = 0; frame < 2; ++frame) {
    backend.HoldFrames(true);
    game.Step();
    co_await engine::NextFrame{};
    co_await UntilDrawn(backend);
    backend.HoldFrames(false);
    backend.Present();
    co_await engine::NextFrame{};
    co_await UntilDrawn(backend);
  }
  gStart = Start::Running;
  tessit_page_started();
}

void DecodeSlice(void* user);
EM_BOOL OnAnimationFrame(double time, void* user);

void Open(void* /*user*/) {
  if (gGame->Open()) {
    emscripten_set_timeout(DecodeSlice, 0, nullptr);
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  }
}

void DecodeSlice(void* /*user*/) {
  if (gGame->Preload()) {
    gDecoded = true;
  } else {
    emscripten_set_timeout(DecodeSlice, 0, nullptr);
  }
}

EM_BOOL OnAnimationFrame(double /*time*/, void* /*user*/) {
  switch (gStart) {
    case Start::Going:
      if (gStartFrame++ == 0) {
        gStartSteps.Start(nullptr, StartPage(*gGame));
      } else {
        gStartSteps.BeginFrame(gStartFrame);
        gStartSteps.Advance(0.0F);
      }
      return gStart == Start::Failed ? EM_FALSE : EM_TRUE;
    case Start::Running:
      gGame->Step();
      return EM_TRUE;
    case Start::Failed:
      return EM_FALSE;
  }
  return EM_TRUE;
}

}  // namespace

extern "C" {

// The dump's JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* tessit_dump() { return gGame ? gGame->Dump().c_str() : "null"; }

// A view point (640 x 1136, origin top left) in CSS pixels of the canvas: two doubles.
EMSCRIPTEN_KEEPALIVE const double* tessit_view_to_page(float x, float y) {
  if (gGame) {
    const engine::Point2 p = gGame->backend().letterbox().ViewToPage({x, y});
    gPoint[0] = p.x;
    gPoint[1] = p.y;
  }
  return gPoint;
}

// Frames run, the mean frame step and the mean draw time in milliseconds, 1 when drawn with
// WebGL, 1 while the WebGL context is lost, the times it came back, 1 while the "turn
// upright" card is shown, and 1 while a screen switch (a fade) is under way: eight doubles.
EMSCRIPTEN_KEEPALIVE const double* tessit_stats() {
  static double stats[8] = {};
  if (gGame) {
    const engine::WebBackend& b = gGame->backend();
    stats[0] = gGame->frames();
    stats[1] = gGame->stepMs();
    stats[2] = gGame->drawMs();
    stats[3] = b.rendererKind() == engine::RendererKind::Gl ? 1.0 : 0.0;
    stats[4] = b.contextLost() ? 1.0 : 0.0;
    stats[5] = static_cast<double>(b.restores());
    stats[6] = b.upright() ? 1.0 : 0.0;
    stats[7] = gGame->switching() ? 1.0 : 0.0;
  }
  return stats;
}

// The sound sources as the game sees them, as JSON: [{playing, loop, volume, plays}, ...]
// (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* tessit_sounds() {
  static std::string text;
  text = "[";
  if (engine::AudioSystem* audio = gGame ? gGame->backend().audio() : nullptr) {
    for (const engine::AudioSource* s : audio->sources()) {
      char one[128];
      std::snprintf(one, sizeof one, "%s{\"playing\":%s,\"loop\":%s,\"volume\":%g,\"plays\":%llu}",
                    text.size() > 1 ? "," : "", s->isPlaying() ? "true" : "false",
                    s->loop() ? "true" : "false", static_cast<double>(s->volume()),
                    static_cast<unsigned long long>(s->playCount()));
      text += one;
    }
  }
  text += "]";
  return text.c_str();
}
}

int main() {
  UseGameConfig();
  RegisterTesselShader();
  gGame = std::make_unique<WebGame>();
  // The canvas, the runtime and the list of assets in a task of their own, after the one that
  // compiled and started the program.
  emscripten_set_timeout(Open, 0, nullptr);
  return 0;
}
