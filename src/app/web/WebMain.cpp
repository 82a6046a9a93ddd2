// tessit in a phone browser: the game on the page's canvas, one frame per animation frame.
// The page reaches it through window.tessit (see the page's shell): dump() and viewToPage().
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "app/ScriptDriver.h"
#include "platform/Ads.h"
#include "platform/HostBridge.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebPrefs.h"
#include "scene/GameHooks.h"

namespace {

constexpr float kFrameTime = 1.0F / 60.0F;
constexpr float kMaxFrameTime = 1.0F / 3.0F;
constexpr std::size_t kMinFaces = 35;
// Frames run at once when the page is hidden, long enough for the pause panel's fade to come
// and go, so the game is paused before the page stops getting frames.
constexpr int kHiddenFrames = 45;

class WebGame {
 public:
  WebGame() : prefs_("tessit", &app_), ads_(AdConfig()) { prefs_.Load(); }

  bool Start() {
    std::string why;
    if (!backend_.Open(&why)) {
      app_.Log("tessit: " + why);
      return false;
    }
    engine::Runtime::Config config;
    config.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
    config.assetsDir = "/assets";
    config.prefs = &prefs_;
    config.app = &app_;
    config.audio = backend_.audio();
    config.audioDevice = true;
    config.ads = &ads_;
    config.host = &host_;
    runtime_ = std::make_unique<engine::Runtime>(config);
    if (runtime_->svc().resources->LoadAll("Images").size() < kMinFaces) {
      app_.Log("tessit: the page holds too few face pictures");
      return false;
    }
    if (!backend_.StartRenderer(*runtime_->svc().resources, &why)) {
      app_.Log("tessit: cannot draw: " + why);
      return false;
    }
    ads_.Attach(*runtime_);
    engine::InstallDesktopHost(host_, &runtime_->scene());
    hooks_ = BuildMainScene(*runtime_);
    driver_ =
        std::make_unique<ScriptDriver>(*runtime_, hooks_, *backend_.softwareRenderer(), nullptr);
    runtime_->setDrawHook([this] {
      if (!backend_.hidden()) {
        const double start = emscripten_get_now();
        backend_.Draw(runtime_->scene());
        drawMs_ += emscripten_get_now() - start;
      }
    });
    return true;
  }

  // One animation frame.
  void Step() {
    if (backend_.TakeHiddenChange()) {
      Hide();
    }
    if (backend_.hidden()) {
      return;
    }
    backend_.Poll(*runtime_->svc().input);
    RunFrame(std::min(backend_.FrameTime(), kMaxFrameTime));
    backend_.Present();
  }

  const std::string& Dump() { return driver_->Dump(); }
  engine::WebBackend& backend() { return backend_; }

  // Frames, mean frame step (game logic) and mean draw time, in milliseconds.
  [[nodiscard]] double frames() const { return static_cast<double>(frames_); }
  [[nodiscard]] double stepMs() const { return frames_ > 0 ? stepMs_ / frames_ : 0.0; }
  [[nodiscard]] double drawMs() const { return frames_ > 0 ? drawMs_ / frames_ : 0.0; }

 private:
  static engine::AdService::Config AdConfig() {
    engine::AdService::Config c;
    c.mode = engine::AdService::Mode::Offline;
    // A page has one thread: advertising answers arrive on frames.
    c.delivery = engine::AdService::Delivery::Frames;
    return c;
  }

  void RunFrame(float dt) {
    const double start = emscripten_get_now();
    const double drawBefore = drawMs_;
    realtime_ += dt;
    runtime_->Frame(dt, realtime_);
    stepMs_ += emscripten_get_now() - start - (drawMs_ - drawBefore);
    ++frames_;
  }

  // The page went to the background: the pause panel opens the way the back key opens it
  // during play, and its fade runs to the end while nothing is drawn.
  void Hide() {
    runtime_->svc().input->BackKey();
    for (int i = 0; i < kHiddenFrames; ++i) {
      RunFrame(kFrameTime);
    }
    prefs_.Flush();
  }

  engine::WebApp app_;
  engine::WebPrefs prefs_;
  engine::AdService ads_;
  engine::HostBridge host_;
  engine::WebBackend backend_;
  std::unique_ptr<engine::Runtime> runtime_;
  GameHooks hooks_;
  std::unique_ptr<ScriptDriver> driver_;
  double realtime_ = 0.0;
  std::uint64_t frames_ = 0;
  double stepMs_ = 0.0;
  double drawMs_ = 0.0;
};

std::unique_ptr<WebGame> gGame;
double gPoint[2] = {0.0, 0.0};
double gStats[3] = {0.0, 0.0, 0.0};

EM_BOOL OnAnimationFrame(double /*time*/, void* /*user*/) {
  gGame->Step();
  return EM_TRUE;
}

// clang-format off
EM_JS(void, tessit_page_ready, (), {
  if (Module.tessitReady) Module.tessitReady();
});
// clang-format on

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

// Frames run, mean frame step and mean draw time in milliseconds: three doubles.
EMSCRIPTEN_KEEPALIVE const double* tessit_stats() {
  if (gGame) {
    gStats[0] = gGame->frames();
    gStats[1] = gGame->stepMs();
    gStats[2] = gGame->drawMs();
  }
  return gStats;
}
}

int main() {
  gGame = std::make_unique<WebGame>();
  if (!gGame->Start()) {
    return 1;
  }
  gGame->Step();
  tessit_page_ready();
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
  return 0;
}
