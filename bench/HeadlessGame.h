#pragma once
// The game as the program builds it, without a window: runtime, renderer, offline advertising
// service delivering on frames, host bridge, main scene — quiet, for the benchmarks.
#include <cstdint>
#include <memory>
#include <string_view>

#include "QuietApp.h"
#include "ads/DesktopHost.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Ads.h"
#include "platform/services/HostBridge.h"
#include "platform/services/Resources.h"
#include "scene/GameHooks.h"

namespace bench {

class HeadlessGame {
 public:
  static constexpr float kDt = 1.0F / 60.0F;

  explicit HeadlessGame(std::uint64_t seed) {
    engine::Runtime::Config config;
    config.seed = seed;
    config.assetsDir = TESSIT_ASSETS_DIR;
    config.app = &app_;
    config.ads = &ads_;
    config.host = &host_;
    runtime_ = std::make_unique<engine::Runtime>(config);
    renderer_ = std::make_unique<engine::SoftwareRenderer>(*runtime_->svc().resources);
    ads_.Attach(*runtime_);
    InstallDesktopHost(host_, &runtime_->scene());
    hooks_ = BuildMainScene(*runtime_);
  }
  ~HeadlessGame() {
    ads_.Shutdown();
    renderer_.reset();
    runtime_.reset();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::Runtime& runtime() { return *runtime_; }
  engine::SoftwareRenderer& renderer() { return *renderer_; }
  [[nodiscard]] const GameHooks& hooks() const { return hooks_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime_->Frame(kDt);
    }
  }
  // Runs frames until `done` holds, at most `limit`; the frames run, or -1.
  template <class F>
  int FramesUntil(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) {
        return i;
      }
      runtime_->Frame(kDt);
    }
    return done() ? limit : -1;
  }
  // Taps the named button as soon as nothing covers it; false when it never frees.
  bool Tap(std::string_view name) {
    engine::SceneObject* obj = runtime_->scene().FindByTapName(name);
    return obj != nullptr && FramesUntil([&] { return runtime_->TapElement(*obj); }, 120) >= 0;
  }

 private:
  QuietApp app_;
  engine::AdService ads_;
  engine::HostBridge host_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::SoftwareRenderer> renderer_;
  GameHooks hooks_;
};

}  // namespace bench
