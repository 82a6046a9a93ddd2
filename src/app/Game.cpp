#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AssetsDir.h"
#include "app/ScriptDriver.h"
#include "app/ScriptSource.h"
#include "platform/Ads.h"
#include "platform/DesktopApp.h"
#include "platform/FilePrefs.h"
#include "platform/HostBridge.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "scene/GameHooks.h"

namespace {

constexpr float kFrameTime = 1.0F / 60.0F;
constexpr std::size_t kMinFaces = 35;
// The window opens at three quarters of the 640 x 1136 view.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 852;
// A stalled frame (a dragged window, a debugger) counts as at most this long.
constexpr float kMaxFrameTime = 1.0F / 3.0F;

// Everything a run owns besides the backend, in the order it is built.
class Session {
 public:
  Session(const Options& options, bool window)
      : options_(options),
        window_(window),
        app_(options.logFile),
        prefs_(options.prefsFile.empty() ? engine::FilePrefs::DefaultPath() : options.prefsFile,
               &app_),
        ads_(AdConfig(options, window)) {
    // A headless run (tests, CI) must never open a browser.
    app_.setStartsOpener(window);
    prefs_.Load();
  }

  // Builds the runtime and the scene; false (said on stderr) when the start must stop.
  bool Start(engine::AudioSystem* audio, bool audioDevice) {
    engine::Runtime::Config config;
    // Without --seed: the same game every headless run, a new one every window run.
    config.seed = options_.seed.has_value() ? *options_.seed
                  : window_                 ? std::random_device{}()
                                            : 1U;
    config.assetsDir = ResolveAssetsDir(options_.assetsDir);
    config.prefs = &prefs_;
    config.app = &app_;
    config.audio = audio;
    config.audioDevice = audioDevice;
    config.ads = &ads_;
    config.host = &host_;
    runtime_ = std::make_unique<engine::Runtime>(config);
    engine::Resources& resources = *runtime_->svc().resources;
    const std::size_t faces = resources.LoadAll("Images").size();
    // A face that cannot be decoded would show a placeholder in its place: refuse it as
    // plainly as a missing one.
    const std::vector<std::string> broken = resources.Undecodable("Images");
    if (!broken.empty()) {
      const std::string more =
          broken.size() > 1 ? " and " + std::to_string(broken.size() - 1) + " more" : "";
      std::fprintf(stderr,
                   "tessit: cannot decode the face picture %s/%s%s "
                   "(point --assets at the assets folder)\n",
                   config.assetsDir.c_str(), broken.front().c_str(), more.c_str());
      return false;
    }
    if (faces < kMinFaces) {
      std::fprintf(stderr,
                   "tessit: found %zu face pictures in %s/Images, need at least %zu "
                   "(point --assets at the assets folder)\n",
                   faces, config.assetsDir.c_str(), kMinFaces);
      return false;
    }
    renderer_ = std::make_unique<engine::SoftwareRenderer>(*runtime_->svc().resources);
    ads_.Attach(*runtime_);
    engine::InstallDesktopHost(host_, &runtime_->scene());
    hooks_ = BuildMainScene(*runtime_);
    return true;
  }

  // Flushes the preferences and stops the advertising worker.
  void Finish() {
    ads_.Shutdown();
    prefs_.Flush();
  }

  engine::Runtime& runtime() { return *runtime_; }
  const GameHooks& hooks() const { return hooks_; }
  engine::SoftwareRenderer& renderer() { return *renderer_; }

 private:
  static engine::AdService::Config AdConfig(const Options& options, bool window) {
    engine::AdService::Config c;
    c.mode = options.ads == AdsMode::Test ? engine::AdService::Mode::Test
                                          : engine::AdService::Mode::Offline;
    c.delivery = window ? engine::AdService::Delivery::Worker : engine::AdService::Delivery::Frames;
    return c;
  }

  const Options& options_;
  bool window_;
  engine::DesktopApp app_;
  engine::FilePrefs prefs_;
  engine::AdService ads_;
  engine::HostBridge host_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::SoftwareRenderer> renderer_;
  GameHooks hooks_;
};

int Headless(const Options& options, ScriptSource& script) {
  engine::HeadlessBackend backend(kFrameTime);
  Session session(options, false);
  if (!session.Start(nullptr, false)) {
    return 1;
  }
  engine::Runtime& runtime = session.runtime();
  ScriptDriver driver(runtime, session.hooks(), session.renderer(),
                      [&backend](int w, int h) { backend.Resize(w, h); });
  const auto limitReached = [&] {
    return options.frames > 0 && runtime.frame() >= static_cast<std::uint64_t>(options.frames);
  };
  const auto done = [&] { return limitReached() || runtime.quitting(); };

  int status = 0;
  ScriptCommand cmd;
  std::string error;
  bool quit = false;
  while (!quit && !done()) {
    const ScriptSource::Status got = script.Next(cmd, true, error);
    if (got == ScriptSource::Status::Error) {
      std::fprintf(stderr, "%s\n", error.c_str());
      status = 2;
      break;
    }
    if (got != ScriptSource::Status::Command) {
      break;
    }
    if (cmd.kind == ScriptCommand::Kind::Wait) {
      for (int i = 0; i < cmd.a && !done(); ++i) {
        runtime.Frame(kFrameTime);
      }
    } else if (cmd.kind == ScriptCommand::Kind::Quit) {
      quit = true;
    } else {
      driver.Apply(cmd);
    }
  }
  if (status == 0 && !quit) {
    while (options.frames > 0 && !done()) {
      runtime.Frame(kFrameTime);
    }
  }
  if (status == 0 && !options.screenshot.empty() && !driver.Screenshot(options.screenshot)) {
    status = 1;
  }
  if (status == 0 && driver.outputFailed()) {
    status = 1;
  }
  session.Finish();
  return status;
}

int Window(const Options& options, ScriptSource& script) {
  engine::SdlBackend backend;
  std::string why;
  if (!backend.Open(kWindowWidth, kWindowHeight, &why)) {
    std::fprintf(stderr, "tessit: cannot open a window: %s\n", why.c_str());
    return 1;
  }
  Session session(options, true);
  if (!session.Start(backend.audio(), backend.audio() != nullptr)) {
    return 1;
  }
  engine::Runtime& runtime = session.runtime();
  engine::SoftwareRenderer& renderer = session.renderer();
  runtime.setDrawHook([&renderer, &runtime] { renderer.Draw(runtime.scene()); });
  ScriptDriver driver(runtime, session.hooks(), renderer,
                      [&backend](int w, int h) { backend.Resize(w, h); });

  int status = 0;
  int waitFrames = 0;
  ScriptCommand cmd;
  std::string error;
  const double start = backend.Now();
  double last = start;
  float dt = kFrameTime;
  for (;;) {
    if (!backend.Poll(*runtime.svc().input)) {
      break;  // the window was closed
    }
    bool quit = false;
    while (waitFrames == 0 && !quit && script.active()) {
      const ScriptSource::Status got = script.Next(cmd, false, error);
      if (got == ScriptSource::Status::Error) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 2;
        quit = true;
      } else if (got != ScriptSource::Status::Command) {
        break;
      } else if (cmd.kind == ScriptCommand::Kind::Wait) {
        waitFrames = cmd.a;
      } else if (cmd.kind == ScriptCommand::Kind::Quit) {
        quit = true;
      } else {
        driver.Apply(cmd);
      }
    }
    if (quit) {
      break;
    }
    runtime.Frame(dt, backend.Now() - start);
    if (waitFrames > 0) {
      --waitFrames;
    }
    backend.Present(renderer.frame());
    if (options.frames > 0 && runtime.frame() >= static_cast<std::uint64_t>(options.frames)) {
      if (!options.screenshot.empty() && !driver.Screenshot(options.screenshot)) {
        status = 1;
      }
      break;
    }
    if (runtime.quitting()) {
      break;
    }
    backend.WaitForNextFrame(runtime.svc().time->targetFrameRate());
    const double now = backend.Now();
    dt = std::clamp(static_cast<float>(now - last), 0.0F, kMaxFrameTime);
    last = now;
  }
  if (status == 0 && driver.outputFailed()) {
    status = 1;
  }
  session.Finish();
  return status;
}

}  // namespace

int RunGame(const Options& options) {
  ScriptSource script;
  std::string error;
  if (!script.Open(options.script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return options.headless ? Headless(options, script) : Window(options, script);
}
