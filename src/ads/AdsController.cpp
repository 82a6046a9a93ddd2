/*
 * Creates the banner, interstitial and rewarded video through the advertising service, hooks up
 * their notifications, and loads them with the request from createAdRequest. Banner and
 * interstitial are created, subscribed and loaded in one call. The rewarded video takes two:
 * PreloadRewardVideo obtains and subscribes it, and RequestRewardBasedVideoInsize loads it.
 * Showing a rewarded video also schedules the next load through the StartRequest coroutine. The ad
 * pointers stay empty until their request has run, and the show methods test for that.
 */
#include "ads/AdsController.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Services.h"

AdsController* AdsController::Instance = nullptr;

AdsController::~AdsController() {
  // OnCreated lets the newest controller take over Instance, so an older one destroyed later must
  // leave the newer pointer in place.
  if (Instance == this) {
    Instance = nullptr;
  }
}

// Shared by all three ad formats, so a change to the keyword, birthday or child-directed tag here
// affects every load.
engine::AdRequest AdsController::createAdRequest() {
  return engine::AdRequest::Builder()
      .AddTestDevice("SIMULATOR")
      .AddKeyword("game")
      .SetBirthday({1985, 1, 1})
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .Build();
}

// Without an advertising service this returns early and leaves bannerView as it was. Otherwise a
// repeated request replaces the controller's reference to the previous banner.
void AdsController::RequestBannerInsize() {
  if (engine::services().ads == nullptr) {
    return;
  }
  bannerView =
      engine::ads().CreateBanner(bannerId, engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  // Handlers are attached before LoadAd so that an early notification is not missed. The lambdas
  // capture nothing and call static methods, so they do not depend on this controller still
  // existing.
  bannerView->OnAdLoaded += [] { HandleAdLoaded(); };
  bannerView->OnAdFailedToLoad += [](const std::string& m) { HandleAdFailedToLoad(m); };
  bannerView->OnAdOpening += [] { HandleAdOpened(); };
  bannerView->OnAdClosed += [] { HandleAdClosed(); };
  bannerView->OnAdLeavingApplication += [] { HandleAdLeftApplication(); };
  bannerView->LoadAd(createAdRequest());
}

void AdsController::ShowBannerInsize() {
  if (bannerView) {
    bannerView->Show();
  }
}

// The unit id comes from the caller, unlike the banner and rewarded ids, which are fields of the
// component.
void AdsController::RequestInterstitialInsize(const std::string& adUnitId) {
  if (engine::services().ads == nullptr) {
    return;
  }
  interstitial = engine::ads().CreateInterstitial(adUnitId);
  interstitial->OnAdLoaded += [] { HandleInterstitialLoaded(); };
  interstitial->OnAdFailedToLoad += [](const std::string& m) { HandleInterstitialFailedToLoad(m); };
  interstitial->OnAdOpening += [] { HandleInterstitialOpened(); };
  interstitial->OnAdClosed += [] { HandleInterstitialClosed(); };
  interstitial->OnAdLeavingApplication += [] { HandleInterstitialLeftApplication(); };
  interstitial->LoadAd(createAdRequest());
}

void AdsController::ShowInterstitial() {
  // An interstitial that is still loading, or failed to load, is skipped silently; nothing is
  // queued for later.
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  }
}

// Must run before the other rewarded video methods have any effect, since it alone sets
// rewardBasedVideo. It loads nothing itself.
void AdsController::PreloadRewardVideo() {
  if (engine::services().ads == nullptr) {
    return;
  }
  rewardBasedVideo = engine::ads().RewardBasedVideo();
  rewardBasedVideo->OnAdLoaded += [] { HandleRewardBasedVideoLoaded(); };
  rewardBasedVideo->OnAdFailedToLoad +=
      [](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); };
  rewardBasedVideo->OnAdOpening += [] { HandleRewardBasedVideoOpened(); };
  rewardBasedVideo->OnAdStarted += [] { HandleRewardBasedVideoStarted(); };
  rewardBasedVideo->OnAdRewarded +=
      [](const engine::Reward& r) { HandleRewardBasedVideoRewarded(r); };
  rewardBasedVideo->OnAdClosed += [] { HandleRewardBasedVideoClosed(); };
  rewardBasedVideo->OnAdLeavingApplication += [] { HandleRewardBasedVideoLeftApplication(); };
}

void AdsController::RequestRewardBasedVideoInsize() {
  if (rewardBasedVideo) {
    rewardBasedVideo->LoadAd(createAdRequest(), rewardVideoId);
  }
}

void AdsController::ShowRewardBasedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
    // Schedules the next load 10 seconds after the show call, without waiting for the closed
    // notification.
    StartCoroutine(StartRequest(10.0F));
  }
}

bool AdsController::IsRewardVideoLoadedInsize() const {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdsController::RequestRewardDelay(float timeWait) { StartCoroutine(StartRequest(timeWait)); }

// Runs as a coroutine: it suspends at the wait and resumes later, so callers return at once. The
// pointer test in RequestRewardBasedVideoInsize is made after the wait, not when the delay is
// requested.
engine::Routine AdsController::StartRequest(float timeWait) {
  co_await engine::WaitSeconds{timeWait};
  RequestRewardBasedVideoInsize();
}

// Prefers the short form and falls back to 17 digits, which are enough to restore any double
// exactly. For 0.1 the first try gives "0.1", which reads back equal. For the sum 0.1 + 0.2 it
// gives "0.3", which reads back different, so the result becomes "0.30000000000000004".
std::string AdsController::FormatAmount(double amount) {
  // The longest %.17g output is about 24 characters with sign, point and exponent, so 40 leaves
  // room to spare.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", amount);
  if (std::strtod(buf, nullptr) != amount) {
    std::snprintf(buf, sizeof buf, "%.17g", amount);
  }
  return buf;
}

void AdsController::HandleAdLoaded() { engine::Log("HandleAdLoaded event received."); }
void AdsController::HandleAdFailedToLoad(const std::string& message) {
  engine::Log("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsController::HandleAdOpened() { engine::Log("HandleAdOpened event received"); }
void AdsController::HandleAdClosed() { engine::Log("HandleAdClosed event received"); }
void AdsController::HandleAdLeftApplication() {
  engine::Log("HandleAdLeftApplication event received");
}
void AdsController::HandleInterstitialLoaded() {
  engine::Log("HandleInterstitialLoaded event received.");
}
void AdsController::HandleInterstitialFailedToLoad(const std::string& message) {
  engine::Log("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsController::HandleInterstitialOpened() {
  engine::Log("HandleInterstitialOpened event received");
}
void AdsController::HandleInterstitialClosed() {
  engine::Log("HandleInterstitialClosed event received");
}
void AdsController::HandleInterstitialLeftApplication() {
  engine::Log("HandleInterstitialLeftApplication event received");
}
void AdsController::HandleRewardBasedVideoLoaded() {
  engine::Log("HandleRewardBasedVideoLoaded event received.");
}
void AdsController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  engine::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdsController::HandleRewardBasedVideoOpened() {
  engine::Log("HandleRewardBasedVideoOpened event received");
}
void AdsController::HandleRewardBasedVideoStarted() {
  engine::Log("HandleRewardBasedVideoStarted event received");
}
void AdsController::HandleRewardBasedVideoRewarded(const engine::Reward& reward) {
  engine::Log("HandleRewardBasedVideoRewarded event received for " + FormatAmount(reward.amount) +
              " " + reward.type);
}
void AdsController::HandleRewardBasedVideoClosed() {
  engine::Log("HandleRewardBasedVideoClosed event received");
}
void AdsController::HandleRewardBasedVideoLeftApplication() {
  engine::Log("HandleRewardBasedVideoLeftApplication event received");
}
