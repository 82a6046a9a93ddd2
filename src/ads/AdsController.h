#pragma once
// The one component through which the game talks to the advertising service: one banner, one
// interstitial and the shared rewarded video. The screens decide when to request and show;
// the notification handlers only write a log line each and grant nothing.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Ads.h"

class AdsController : public engine::Component {
 public:
  static AdsController* Instance;

  std::string bannerId;       // scene (deployment setting)
  std::string rewardVideoId;  // scene (deployment setting)
  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::InterstitialAd> interstitial;
  std::shared_ptr<engine::RewardBasedVideoAd> rewardBasedVideo;

  void OnCreated() override { Instance = this; }
  ~AdsController() override;

  void RequestAds() { RequestBannerInsize(); }
  void RequestBanner() { RequestBannerInsize(); }
  void RequestBannerInsize();
  void ShowBanner() { ShowBannerInsize(); }
  void ShowBannerInsize();
  void RequestInterstitial(const std::string& adUnitId) { RequestInterstitialInsize(adUnitId); }
  void RequestInterstitialInsize(const std::string& adUnitId);
  void ShowInterstitial();
  static engine::AdRequest createAdRequest();

  void PreloadRewardVideo();
  void RequestRewardBasedVideo() { RequestRewardBasedVideoInsize(); }
  void RequestRewardBasedVideoInsize();
  void ShowRewardBasedVideo();
  bool IsRewardVideoLoaded() const { return IsRewardVideoLoadedInsize(); }
  bool IsRewardVideoLoadedInsize() const;
  void RequestRewardDelay(float timeWait);
  engine::Routine StartRequest(float timeWait);

  // Notification handlers. They may run on the service's thread: they only log.
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();
  static void HandleRewardBasedVideoLoaded();
  static void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  static void HandleRewardBasedVideoOpened();
  static void HandleRewardBasedVideoStarted();
  static void HandleRewardBasedVideoRewarded(const engine::Reward& reward);
  static void HandleRewardBasedVideoClosed();
  static void HandleRewardBasedVideoLeftApplication();

  // The amount of a reward in its plain decimal form: 10, 2.5, 0.1.
  static std::string FormatAmount(double amount);
};
