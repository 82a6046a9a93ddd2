/*
 * Checks AdsController against the engine's advertising service, offline, where loads fail, and in
 * test mode, where they succeed and show cards. The fixture joins a runtime, the service and a
 * RecordingApp, so a test makes its calls, steps frames of a sixtieth of a second and compares the
 * logged lines and the counters of the ad units. A result arrives 30 frames after its load, and
 * the frame counts in the tests are built on that number. Separate tests cover delivery from a
 * worker thread and a runtime with no service.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsController.h"
#include "e2e/RecordingApp.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Ads.h"

namespace {

constexpr float kDt = 1.0F / 60.0F;
// Shared ending of the offline failure lines; the tests put the name of the expected handler in
// front.
const std::string kFailSuffix =
    " event received with message: " + std::string(engine::AdService::kOfflineMessage);

// A run with an advertising service delivering on frames, and one AdsController.
class AdsFixture : public ::testing::Test {
 protected:
  // The 30 is the number of frames between a load and its result.
  explicit AdsFixture(engine::AdService::Mode mode = engine::AdService::Mode::Offline)
      : service({mode, engine::AdService::Delivery::Frames, 30, 0.5}), runtime(Config()) {
    service.Attach(runtime);
    engine::SceneObject& obj = runtime.scene().CreateObject("Ads");
    ads = &obj.AddComponent<AdsController>();
    // The ids are set before any request is made; the tests expect to read them back from the
    // units.
    ads->bannerId = "banner-unit";
    ads->rewardVideoId = "video-unit";
    runtime.scene().FinishBuild(obj);
  }
  engine::Runtime::Config Config() {
    engine::Runtime::Config c;
    c.app = &app;
    c.ads = &service;
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kDt);
    }
  }

  // The order of these members matters: Config takes the addresses of app and service for the
  // runtime, so both must be built before it and outlive it.
  RecordingApp app;
  engine::AdService service;
  engine::Runtime runtime;
  AdsController* ads = nullptr;
};

class AdsTestMode : public AdsFixture {
 protected:
  // Same set-up with a service whose loads succeed.
  AdsTestMode() : AdsFixture(engine::AdService::Mode::Test) {}
};

// The screens reach the controller through Instance: it is the live one from its creation on,
// and no longer there once its scene has ended.
TEST(AdsInstance, IsTheControllerOfTheRunningSceneAndGoesWithIt) {
  {
    // The inner block destroys the runtime before the last check, which has to find Instance empty
    // again.
    engine::Runtime runtime{{}};
    engine::SceneObject& obj = runtime.scene().CreateObject("Ads");
    AdsController& ads = obj.AddComponent<AdsController>();
    runtime.scene().FinishBuild(obj);
    EXPECT_EQ(AdsController::Instance, &ads);
  }
  EXPECT_EQ(AdsController::Instance, nullptr);
}

TEST_F(AdsFixture, EveryLoadReachesTheServiceWithTheGamesRequest) {
  ads->RequestAds();
  ads->RequestInterstitial("unit-a");
  // Preloading only attaches to the rewarded video; the request after it makes the single load
  // counted below.
  ads->PreloadRewardVideo();
  ads->RequestRewardBasedVideo();
  const std::array<const engine::AdUnit*, 3> units = {
      ads->bannerView.get(), ads->interstitial.get(), ads->rewardBasedVideo.get()};
  for (const engine::AdUnit* unit : units) {
    // Names the kind of unit in a failure message, since the same checks run for all three.
    SCOPED_TRACE(static_cast<int>(unit->kind()));
    EXPECT_EQ(unit->loadCount(), 1);
    const engine::AdRequest& r = unit->lastRequest();
    EXPECT_EQ(r.testDevices(), std::vector<std::string>{"SIMULATOR"});
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    // Stops the test here if the value is missing, because the next line dereferences the
    // optional.
    ASSERT_TRUE(r.birthday().has_value());
    EXPECT_EQ(*r.birthday(), (engine::AdDate{1985, 1, 1}));
    ASSERT_TRUE(r.childDirected().has_value());
    // The flag has to be present and false; leaving it out would not pass.
    EXPECT_FALSE(*r.childDirected());
    ASSERT_EQ(r.extras().size(), 1U);
    EXPECT_EQ(r.extras()[0].first, "color_bg");
    EXPECT_EQ(r.extras()[0].second, "9B30FF");
  }
}

TEST_F(AdsFixture, OfflineEveryLoadFailsOnceAFixedNumberOfFramesLater) {
  ads->RequestInterstitial("unit-a");
  ads->RequestAds();
  ads->ShowBanner();
  EXPECT_EQ(ads->interstitial->unitId(), "unit-a");
  EXPECT_EQ(ads->bannerView->unitId(), "banner-unit");
  EXPECT_EQ(ads->bannerView->size(), engine::AdSize::SmartBanner);
  EXPECT_EQ(ads->bannerView->position(), engine::AdPosition::Bottom);
  // One frame short of the delay nothing may have been logged; the next frame delivers both
  // failures.
  Frames(29);
  EXPECT_EQ(app.CountPrefix("Handle"), 0);
  Frames(1);
  const std::vector<std::string> lines = app.lines();
  ASSERT_EQ(lines.size(), 2U);
  // Failures come in the order of the requests, the interstitial before the banner.
  EXPECT_EQ(lines[0], "HandleInterstitialFailedToLoad" + kFailSuffix);
  EXPECT_EQ(lines[1], "HandleFailedToReceiveAd" + kFailSuffix);
  // Four times the delay passes without another line, so a failed load is neither reported twice
  // nor tried again.
  Frames(120);
  EXPECT_EQ(app.lines().size(), 2U);
  // Nothing loaded: showing does nothing.
  ads->ShowInterstitial();
  EXPECT_EQ(ads->interstitial->showCount(), 0);
  EXPECT_EQ(service.topCard(), nullptr);
}

TEST_F(AdsFixture, AReplacedInterstitialStillReportsItsLoad) {
  ads->RequestInterstitial("unit-a");
  // Five frames are fewer than the 30 of the delay, so the first load is still pending when its
  // unit is replaced.
  Frames(5);
  ads->ShowInterstitial();
  ads->RequestInterstitial("unit-b");
  EXPECT_EQ(ads->interstitial->unitId(), "unit-b");
  // Long enough for both: the first load is due after 25 more frames, the second after 30.
  Frames(40);
  EXPECT_EQ(app.Count("HandleInterstitialFailedToLoad" + kFailSuffix), 2);
}

TEST_F(AdsFixture, EveryNotificationGetsOneHandlerWhichLogsOneLine) {
  ads->RequestAds();
  ads->RequestInterstitial("unit-a");
  ads->PreloadRewardVideo();
  for (const std::size_t n :
       {ads->bannerView->OnAdLoaded.size(), ads->bannerView->OnAdFailedToLoad.size(),
        ads->bannerView->OnAdOpening.size(), ads->bannerView->OnAdClosed.size(),
        ads->bannerView->OnAdLeavingApplication.size(), ads->interstitial->OnAdLoaded.size(),
        ads->interstitial->OnAdFailedToLoad.size(), ads->interstitial->OnAdOpening.size(),
        ads->interstitial->OnAdClosed.size(), ads->interstitial->OnAdLeavingApplication.size(),
        ads->rewardBasedVideo->OnAdLoaded.size(), ads->rewardBasedVideo->OnAdFailedToLoad.size(),
        ads->rewardBasedVideo->OnAdOpening.size(), ads->rewardBasedVideo->OnAdStarted.size(),
        ads->rewardBasedVideo->OnAdRewarded.size(), ads->rewardBasedVideo->OnAdClosed.size(),
        ads->rewardBasedVideo->OnAdLeavingApplication.size()}) {
    // A second handler on a notification would write its line twice.
    EXPECT_EQ(n, 1U);
  }
  // The notifications are raised by hand and no frame runs in this test, so the pending loads add
  // no failure lines of their own.
  ads->bannerView->OnAdLoaded.Invoke();
  ads->bannerView->OnAdOpening.Invoke();
  ads->bannerView->OnAdClosed.Invoke();
  ads->bannerView->OnAdLeavingApplication.Invoke();
  ads->interstitial->OnAdLoaded.Invoke();
  ads->interstitial->OnAdOpening.Invoke();
  ads->interstitial->OnAdClosed.Invoke();
  ads->interstitial->OnAdLeavingApplication.Invoke();
  ads->rewardBasedVideo->OnAdLoaded.Invoke();
  ads->rewardBasedVideo->OnAdFailedToLoad.Invoke("gone");
  ads->rewardBasedVideo->OnAdOpening.Invoke();
  ads->rewardBasedVideo->OnAdStarted.Invoke();
  ads->rewardBasedVideo->OnAdRewarded.Invoke(engine::Reward{"coins", 2.5});
  ads->rewardBasedVideo->OnAdClosed.Invoke();
  ads->rewardBasedVideo->OnAdLeavingApplication.Invoke();
  // The lines stand in the order of the calls above and are compared whole, down to the full stop
  // that only the loaded lines have.
  const std::vector<std::string> expected = {
      "HandleAdLoaded event received.",
      "HandleAdOpened event received",
      "HandleAdClosed event received",
      "HandleAdLeftApplication event received",
      "HandleInterstitialLoaded event received.",
      "HandleInterstitialOpened event received",
      "HandleInterstitialClosed event received",
      "HandleInterstitialLeftApplication event received",
      "HandleRewardBasedVideoLoaded event received.",
      "HandleRewardBasedVideoFailedToLoad event received with message: gone",
      "HandleRewardBasedVideoOpened event received",
      "HandleRewardBasedVideoStarted event received",
      "HandleRewardBasedVideoRewarded event received for 2.5 coins",
      "HandleRewardBasedVideoClosed event received",
      "HandleRewardBasedVideoLeftApplication event received",
  };
  EXPECT_EQ(app.lines(), expected);
}

TEST(AdsAmount, RewardAmountIsWrittenInItsPlainDecimalForm) {
  struct Case {
    double amount;
    const char* text;
  };
  // Whole amounts must show no decimal point, 0.1 no binary rounding digits, and the long number
  // neither an exponent nor lost decimals.
  for (const Case& c : {Case{10.0, "10"}, Case{2.5, "2.5"}, Case{0.1, "0.1"}, Case{-3.0, "-3"},
                        Case{1234567.125, "1234567.125"}}) {
    EXPECT_EQ(AdsController::FormatAmount(c.amount), c.text);
  }
}

TEST_F(AdsFixture, PreloadAttachesOnceMoreOnEveryCallAndLoadsNothing) {
  ads->PreloadRewardVideo();
  ads->PreloadRewardVideo();
  // The unit is the service's own object and not a new one for each call, which is why handlers
  // pile up on it.
  EXPECT_EQ(ads->rewardBasedVideo, service.RewardBasedVideo());
  EXPECT_EQ(ads->rewardBasedVideo->OnAdRewarded.size(), 2U);
  EXPECT_EQ(ads->rewardBasedVideo->loadCount(), 0);
  ads->RequestRewardBasedVideo();
  EXPECT_EQ(ads->rewardBasedVideo->unitId(), "video-unit");
  Frames(30);
  // One load gives two lines because each of the two preloads attached a handler.
  EXPECT_EQ(app.Count("HandleRewardBasedVideoFailedToLoad" + kFailSuffix), 2);
  EXPECT_FALSE(ads->IsRewardVideoLoaded());
  ads->ShowRewardBasedVideo();  // not loaded: no delayed reload either
  // 700 frames are about 11.7 seconds, longer than the ten after which a shown video is loaded
  // again.
  Frames(700);
  EXPECT_EQ(ads->rewardBasedVideo->loadCount(), 1);
}

TEST_F(AdsTestMode, InterstitialLoadsShowsAsACardAndClosesWithATap) {
  ads->RequestInterstitial("unit-a");
  Frames(30);
  EXPECT_EQ(app.Count("HandleInterstitialLoaded event received."), 1);
  ASSERT_TRUE(ads->interstitial->IsLoaded());
  ads->ShowInterstitial();
  EXPECT_EQ(app.Count("HandleInterstitialOpened event received"), 1);
  engine::SceneObject* card = service.topCard();
  ASSERT_NE(card, nullptr);
  std::string why;
  // TapElement puts its reason for refusing into why, which the failure message then prints.
  ASSERT_TRUE(runtime.TapElement(*card, &why)) << why;
  Frames(1);
  EXPECT_EQ(app.Count("HandleInterstitialClosed event received"), 1);
  EXPECT_EQ(service.topCard(), nullptr);
  // Shown once: a second show waits for the next request.
  ads->ShowInterstitial();
  EXPECT_EQ(ads->interstitial->showCount(), 1);
}

TEST_F(AdsTestMode, BannerShowsOnceLoadedAndAReplacedBannerLeavesTheScreen) {
  ads->RequestAds();
  // Asked for before the load has finished; the card is expected only after the result has
  // arrived.
  ads->ShowBanner();
  Frames(30);
  EXPECT_EQ(app.Count("HandleAdLoaded event received."), 1);
  // The load is reported on frame 30, and the card is looked for one frame later.
  Frames(1);
  engine::SceneObject* card = service.topCard();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  ads->RequestAds();  // the old banner is released by the controller
  ads->ShowBanner();
  Frames(1);
  // The old banner is gone and the new one is still loading, so no card may be on the screen.
  EXPECT_EQ(service.topCard(), nullptr);
  Frames(30);
  EXPECT_NE(service.topCard(), nullptr);
}

TEST_F(AdsTestMode, RewardedVideoShowStartsExactlyOneReloadTenSecondsOfGameTimeLater) {
  ads->PreloadRewardVideo();
  ads->RequestRewardBasedVideo();
  Frames(30);
  ASSERT_TRUE(ads->IsRewardVideoLoaded());
  ads->ShowRewardBasedVideo();
  EXPECT_EQ(app.Count("HandleRewardBasedVideoOpened event received"), 1);
  EXPECT_EQ(app.Count("HandleRewardBasedVideoStarted event received"), 1);
  // Closing the card brings both the reward and the closed notification.
  ASSERT_TRUE(service.CloseTopCard());
  EXPECT_EQ(app.Count("HandleRewardBasedVideoRewarded event received for 1 coins"), 1);
  EXPECT_EQ(app.Count("HandleRewardBasedVideoClosed event received"), 1);
  // The wait stands still while paused.
  engine::time().setTimeScale(0.0F);
  // 900 frames would be 15 seconds, more than the wait, yet at time scale 0 none of it counts.
  Frames(900);
  EXPECT_EQ(ads->rewardBasedVideo->loadCount(), 1);
  engine::time().setTimeScale(1.0F);
  // 599 frames are just under ten seconds, so no reload yet; two more pass the mark even if the
  // summed frame times are slightly off.
  Frames(599);
  EXPECT_EQ(ads->rewardBasedVideo->loadCount(), 1);
  Frames(2);
  EXPECT_EQ(ads->rewardBasedVideo->loadCount(), 2);
  // Another 20 seconds would show a reload that repeats itself.
  Frames(1200);
  EXPECT_EQ(ads->rewardBasedVideo->loadCount(), 2);
}

TEST(AdsWorker, FailuresArriveFromTheWorkerAndShutdownJoinsIt) {
  RecordingApp app;
  engine::AdService service(
      {engine::AdService::Mode::Offline, engine::AdService::Delivery::Worker, 30, 0.01});
  engine::Runtime::Config config;
  config.app = &app;
  config.ads = &service;
  engine::Runtime runtime(config);
  service.Attach(runtime);
  engine::SceneObject& obj = runtime.scene().CreateObject("Ads");
  auto& ads = obj.AddComponent<AdsController>();
  runtime.scene().FinishBuild(obj);
  ads.RequestInterstitial("unit-a");
  ads.RequestAds();
  // The worker delivers in real time and no frames are run, so the test polls; the limit of ten
  // seconds keeps a lost notification from hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (app.CountPrefix("Handle") < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Only the counts are checked, not the order in which the two lines arrive.
  EXPECT_EQ(app.Count("HandleInterstitialFailedToLoad" + kFailSuffix), 1);
  EXPECT_EQ(app.Count("HandleFailedToReceiveAd" + kFailSuffix), 1);
  ads.RequestInterstitial("unit-b");  // still pending at shutdown: dropped
  // Called by hand so that the number of pending loads can be read afterwards.
  service.Shutdown();
  EXPECT_EQ(service.pendingCount(), 0U);
}

TEST(AdsWithoutService, EveryCallIsHarmless) {
  // This config names no advertising service, so the calls below have nothing to talk to and must
  // simply return.
  engine::Runtime runtime({});
  engine::SceneObject& obj = runtime.scene().CreateObject("Ads");
  auto& ads = obj.AddComponent<AdsController>();
  runtime.scene().FinishBuild(obj);
  ads.RequestInterstitial("unit-a");
  ads.RequestAds();
  ads.ShowBanner();
  ads.ShowInterstitial();
  ads.PreloadRewardVideo();
  ads.ShowRewardBasedVideo();
  EXPECT_FALSE(ads.IsRewardVideoLoaded());
  // One frame is run as well, so that work the calls may have left for later gets its turn.
  runtime.Frame(kDt);
}

}  // namespace
