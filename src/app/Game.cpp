#include "app/Game.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "app/AssetsDir.h"
#include "app/FrameLoop.h"
#include "app/ScriptSource.h"
#include "app/Session.h"
#include "platform/backends/desktop/DesktopApp.h"
#include "platform/backends/desktop/FilePrefs.h"
#include "platform/backends/desktop/SdlBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

// The one place a backend is chosen.
std::unique_ptr<engine::Backend> MakeBackend(const Options& options) {
  if (options.headless) {
    return std::make_unique<engine::HeadlessBackend>();
  }
  return std::make_unique<engine::SdlBackend>(options.renderer);
}

// The desktop's part of a session, on an open backend: the log and the backend's opener of web
// addresses, the preference file. A backend on the real clock (a window) gets a new seed every
// run without --seed and advertising answers from a worker thread.
Session::Parts DesktopParts(const Options& options, const engine::Backend& backend) {
  const bool realTime = backend.realTime();
  Session::Parts parts;
  auto app = std::make_unique<engine::DesktopApp>(options.logFile, options.verbose);
  app->setOpener(backend.urlOpener());
  auto prefs = std::make_unique<engine::FilePrefs>(
      options.prefsFile.empty() ? engine::FilePrefs::PathIn(engine::FilePrefs::UserDataFolder())
                                : options.prefsFile,
      app.get());
  prefs->Load();
  parts.app = std::move(app);
  parts.prefs = std::move(prefs);
  parts.ads.mode = options.ads == AdsMode::Test ? engine::AdService::Mode::Test
                                                : engine::AdService::Mode::Offline;
  parts.ads.delivery =
      realTime ? engine::AdService::Delivery::Worker : engine::AdService::Delivery::Frames;
  // Without --seed: the same game every headless run, a new one every window run.
  parts.seed = options.seed.has_value() ? *options.seed : realTime ? std::random_device{}() : 1U;
  parts.assetsDir = ResolveAssetsDir(options.assetsDir);
  return parts;
}

}  // namespace

int RunGame(const Options& options) {
  ScriptSource script;
  std::string error;
  if (!script.Open(options.script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<engine::Backend> backend = MakeBackend(options);
  std::string why;
  if (!backend->Open(&why)) {
    std::fprintf(stderr, "tessit: cannot open a window: %s\n", why.c_str());
    return 1;
  }
  Session session(DesktopParts(options, *backend));
  if (!session.Start(*backend)) {
    return 1;
  }
  FrameLoop loop(*backend, session.runtime(), session.hooks(), script,
                 FrameLoop::Limits{options.frames, options.screenshot});
  const int status = loop.Run();
  session.Finish();
  return status;
}
