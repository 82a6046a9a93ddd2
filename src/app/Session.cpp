#include "app/Session.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/AssetsDir.h"
#include "app/SceneStart.h"
#include "platform/backends/Backend.h"
#include "platform/core/Runtime.h"

namespace {

engine::AdService::Config AdConfig(const Options& options, bool realTime) {
  engine::AdService::Config c;
  c.mode = options.ads == AdsMode::Test ? engine::AdService::Mode::Test
                                        : engine::AdService::Mode::Offline;
  c.delivery = realTime ? engine::AdService::Delivery::Worker : engine::AdService::Delivery::Frames;
  return c;
}

}  // namespace

Session::Session(const Options& options, bool realTime)
    : options_(options),
      realTime_(realTime),
      app_(options.logFile, options.verbose),
      prefs_(options.prefsFile.empty()
                 ? engine::FilePrefs::PathIn(engine::FilePrefs::UserDataFolder())
                 : options.prefsFile,
             &app_),
      ads_(AdConfig(options, realTime)) {
  prefs_.Load();
}

Session::~Session() = default;

bool Session::Start(engine::Backend& backend) {
  app_.setOpener(backend.urlOpener());
  engine::Runtime::Config config;
  // Without --seed: the same game every headless run, a new one every window run.
  config.seed = options_.seed.has_value() ? *options_.seed
                : realTime_               ? std::random_device{}()
                                          : 1U;
  config.assetsDir = ResolveAssetsDir(options_.assetsDir);
  config.prefs = &prefs_;
  config.app = &app_;
  config.audio = backend.audio();
  config.audioDevice = backend.audio() != nullptr;
  config.ads = &ads_;
  config.host = &host_;
  runtime_ = std::make_unique<engine::Runtime>(config);
  std::string why;
  if (!StartScene(backend, *runtime_, ads_, host_, &hooks_, &why)) {
    std::fprintf(stderr, "tessit: %s\n", why.c_str());
    return false;
  }
  return true;
}

void Session::Finish() {
  ads_.Shutdown();
  prefs_.Flush();
}
