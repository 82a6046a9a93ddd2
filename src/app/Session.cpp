/*
 * Builds a run in stages and closes it down. Prepare makes the runtime from the services the
 * session owns; Start then goes through StartScene, which checks the pictures before it starts the
 * renderer and builds the scene last. A failed check therefore leaves hooks_ unfilled.
 */
#include "app/Session.h"

#include <vector>

#include "ads/DesktopHost.h"
#include "platform/backends/Backend.h"
#include "platform/core/Runtime.h"
#include "platform/services/Resources.h"

namespace {
constexpr std::size_t kMinFaces = 35;
}  // namespace

Session::Session(Parts parts)
    : app_(std::move(parts.app)),
      prefs_(std::move(parts.prefs)),
      ads_(parts.ads),
      seed_(parts.seed),
      assetsDir_(std::move(parts.assetsDir)) {}

Session::~Session() = default;

engine::Runtime& Session::Prepare(engine::Backend& backend) {
  // A repeated call returns the same runtime and ignores its backend argument, so the audio device
  // is the first call's.
  if (runtime_) {
    return *runtime_;
  }
  engine::Runtime::Config config;
  config.seed = seed_;
  config.assetsDir = assetsDir_;
  // The runtime gets plain pointers to members declared before runtime_, so it is destroyed before
  // them.
  config.prefs = prefs_.get();
  config.app = app_.get();
  config.audio = backend.audio();
  config.ads = &ads_;
  config.host = &host_;
  runtime_ = std::make_unique<engine::Runtime>(config);
  return *runtime_;
}

bool Session::Start(engine::Backend& backend) {
  Prepare(backend);
  std::string why;
  if (!StartScene(backend, &why)) {
    app_->Error("tessit: " + why);
    return false;
  }
  return true;
}

bool Session::StartScene(engine::Backend& backend, std::string* error) {
  engine::Resources& resources = *runtime_->svc().resources;
  const std::string& assets = resources.assetsDir();
  const std::size_t faces = resources.LoadAll("Images").size();
  // A face that cannot be decoded would show a placeholder in its place: refuse it as
  // plainly as a missing one.
  const std::vector<std::string> broken = resources.Undecodable("Images");
  if (!broken.empty()) {
    const std::string more =
        broken.size() > 1 ? " and " + std::to_string(broken.size() - 1) + " more" : "";
    // "cannot decode" or "cannot read: the reason".
    const std::string failure = resources.FailureOf(broken.front());
    // The reason moves behind the path: "cannot read: denied" becomes "cannot read the face
    // picture PATH: denied". Without a colon, npos makes substr take the whole text. Three broken
    // pictures name the first and add " and 2 more".
    const std::size_t colon = failure.find(':');
    *error = failure.substr(0, colon) + " the face picture " + assets + "/" + broken.front() +
             (colon == std::string::npos ? std::string() : failure.substr(colon)) + more +
             " (point --assets at the assets folder)";
    return false;
  }
  // 34 pictures are refused, 35 pass.
  if (faces < kMinFaces) {
    *error = "found " + std::to_string(faces) + " face pictures in " + assets +
             "/Images, need at least " + std::to_string(kMinFaces) +
             " (point --assets at the assets folder)";
    return false;
  }
  std::string why;
  if (!backend.StartRenderer(resources, &why)) {
    *error = "cannot draw: " + why;
    return false;
  }
  ads_.Attach(*runtime_);
  InstallDesktopHost(host_, &runtime_->scene());
  hooks_ = BuildMainScene(*runtime_);
  return true;
}

void Session::Finish() {
  // Flushing last also covers preferences changed during the shutdown.
  ads_.Shutdown();
  prefs_->Flush();
}
