#include "app/Session.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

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
      app_(options.logFile, options.verbose),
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
  std::string why;
  if (!backend.StartRenderer(resources, &why)) {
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
