#pragma once
// The whole game on the headless runtime with the real main scene: recorded application
// services, an offline advertising service delivering on frames, the desktop host bridge.
// Taps go by name through the same path as a player's; presses go to tiles by cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "ads/DesktopHost.h"
#include "board/TypeAction.h"
#include "e2e/RecordingApp.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/services/Ads.h"
#include "platform/services/HostBridge.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Ui.h"
#include "scene/GameHooks.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/bar.h"
#include "services/Settings.h"

class GameDriver {
 public:
  static constexpr float kDt = 1.0F / 60.0F;
  // Frames after a button tap until its fade has come and gone (bounce 0.1 s, fade 0.5 s).
  static constexpr int kSettle = 45;

  struct Options {
    engine::Prefs* prefs = nullptr;  // default: a fresh in-memory store
    std::uint64_t seed = 1;
    bool withAds = true;
    engine::AdService::Mode adsMode = engine::AdService::Mode::Offline;
  };

  GameDriver() : GameDriver(Options{}) {}
  explicit GameDriver(Options options)
      : ads_(engine::AdService::Config{options.adsMode, engine::AdService::Delivery::Frames, 30,
                                       0.5}) {
    engine::Runtime::Config config;
    config.seed = options.seed;
    config.assetsDir = TESSIT_ASSETS_DIR;
    config.prefs = options.prefs;
    config.app = &app;
    config.ads = options.withAds ? &ads_ : nullptr;
    config.host = &host_;
    runtime_ = std::make_unique<engine::Runtime>(config);
    if (options.withAds) {
      ads_.Attach(*runtime_);
    }
    InstallDesktopHost(host_, &runtime_->scene());
    hooks = BuildMainScene(*runtime_);
  }
  ~GameDriver() {
    ads_.Shutdown();
    runtime_.reset();
  }
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  engine::Runtime& runtime() { return *runtime_; }
  engine::Scene& scene() { return runtime_->scene(); }
  engine::AdService& adService() { return ads_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime_->Frame(kDt);
    }
  }
  // Runs frames until `done` holds, at most `limit`; false when it never did.
  template <class F>
  bool FramesUntil(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) {
        return true;
      }
      runtime_->Frame(kDt);
    }
    return done();
  }

  // A tap on the element registered under `name`, as a player would; false when it is hidden
  // or covered (the reason in `why`).
  bool Tap(std::string_view name, std::string* why = nullptr) {
    engine::SceneObject* obj = scene().FindByTapName(name);
    if (obj == nullptr) {
      if (why != nullptr) {
        *why = "no element named " + std::string(name);
      }
      return false;
    }
    return runtime_->TapElement(*obj, why);
  }
  // Tap, then let the button's action and its fade play out.
  void TapAndSettle(std::string_view name) {
    std::string why;
    EXPECT_TRUE(Tap(name, &why)) << name << ": " << why;
    Frames(kSettle);
  }
  bool Press(int r, int c, std::string* why = nullptr) { return hooks.pressCell(r, c, why); }
  void Back() { engine::input().BackKey(); }

  // From the first frame to a level in play with input open.
  void StartLevelFromSelect(int level) {
    Frames(2);
    TapAndSettle("StartGameScript/StartPlayGame");
    TapAndSettle("SelectLevelScript/" + std::to_string(level));
    WaitForInput();
  }
  void WaitForInput() {
    ASSERT_TRUE(FramesUntil([] { return MainState::allowButton; }, 600));
  }

  // Past the fill-up and the hold: the countdown has begun.
  void WaitForCountdown() {
    ASSERT_TRUE(FramesUntil([] { return timer().barImage->fillAmount >= 1.0F; }, 600));
    ASSERT_TRUE(FramesUntil([] { return timer().barImage->fillAmount < 1.0F; }, 600));
  }

  static MainCanvas& canvas() { return *MainCanvas::mainCanvas; }
  static TypeAction& board() { return *MainObjControl::main->typeAction; }
  static bar& timer() { return *MainObjControl::main->barScript; }
  static bool Shown(const engine::Component* c) { return c->gameObject().activeInHierarchy(); }

  RecordingApp app;
  GameHooks hooks;

 private:
  engine::AdService ads_;
  engine::HostBridge host_;
  std::unique_ptr<engine::Runtime> runtime_;
};
