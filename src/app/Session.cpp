#include "app/Session.h"

#include <cstdio>
#include <random>
#include <string>

#include "ads/DesktopHost.h"
#include "app/AssetsDir.h"
#include "platform/Backend.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"

namespace {

constexpr std::size_t kMinFaces = 35;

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
      app_(options.logFile),
      prefs_(options.prefsFile.empty() ? engine::FilePrefs::DefaultPath() : options.prefsFile,
             &app_),
      ads_(AdConfig(options, realTime)) {
  // A headless run (tests, CI) must never open a browser.
  app_.setStartsOpener(realTime);
  prefs_.Load();
}

Session::~Session() = default;

bool Session::Start(engine::Backend& backend) {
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
  const std::size_t faces = runtime_->svc().resources->LoadAll("Images").size();
  if (faces < kMinFaces) {
    std::fprintf(stderr,
                 "tessit: found %zu face pictures in %s/Images, need at least %zu "
                 "(point --assets at the assets folder)\n",
                 faces, config.assetsDir.c_str(), kMinFaces);
    return false;
  }
  std::string why;
  if (!backend.StartRenderer(*runtime_->svc().resources, &why)) {
    std::fprintf(stderr, "tessit: cannot draw: %s\n", why.c_str());
    return false;
  }
  ads_.Attach(*runtime_);
  InstallDesktopHost(host_, &runtime_->scene());
  hooks_ = BuildMainScene(*runtime_);
  return true;
}

void Session::Finish() {
  ads_.Shutdown();
  prefs_.Flush();
}
