#pragma once
// The advertising service: banner views, interstitials, the one shared rewarded video and the
// ad request builder.
//
// It is a local service with no network. Offline (the default) every load fails with a message
// a short delay after the request; in test mode every load succeeds and showing puts a plain
// placeholder card on a screen canvas of its own, on top of everything, closed with a tap.
//
// Delivery of load results: with Delivery::Frames (headless) on the game thread at the start of
// the frame `delayFrames` frames after the request, so runs are reproducible; with
// Delivery::Worker (the window) from a worker thread `delaySeconds` after the request, as a phone
// without network does. The event lists are safe to invoke from that thread; handlers attached
// to them must be too (the game's only write log lines).
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Runtime;
class Scene;
class SceneObject;

struct AdDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const AdDate&) const = default;
};

// What a load asks for. Built with AdRequest::Builder.
class AdRequest {
 public:
  class Builder;

  [[nodiscard]] const std::vector<std::string>& testDevices() const { return testDevices_; }
  [[nodiscard]] const std::vector<std::string>& keywords() const { return keywords_; }
  [[nodiscard]] const std::optional<AdDate>& birthday() const { return birthday_; }
  [[nodiscard]] const std::optional<bool>& childDirected() const { return childDirected_; }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& extras() const {
    return extras_;
  }

 private:
  friend class Builder;
  std::vector<std::string> testDevices_;
  std::vector<std::string> keywords_;
  std::optional<AdDate> birthday_;
  std::optional<bool> childDirected_;
  std::vector<std::pair<std::string, std::string>> extras_;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string_view deviceId);
  Builder& AddKeyword(std::string_view keyword);
  Builder& SetBirthday(AdDate date);
  Builder& TagForChildDirectedTreatment(bool childDirected);
  Builder& AddExtra(std::string_view key, std::string_view value);
  [[nodiscard]] AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

enum class AdSize : std::uint8_t {
  Banner,       // 320 x 50
  SmartBanner,  // the full screen width, height adapted to the screen
};

enum class AdPosition : std::uint8_t { Top, Bottom };

struct Reward {
  std::string type;
  double amount = 0.0;
};

// A list of handlers, invoked in the order they were added. Adding and invoking may happen on
// different threads. Invoke calls the list as it stood when the call began, outside the lock,
// so a handler may add handlers or clear the list (the change holds from the next Invoke).
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using List = std::vector<Handler>;

  void Add(Handler handler) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
  }
  AdEvent& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  [[nodiscard]] std::size_t size() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return handlers_ ? handlers_->size() : 0;
  }
  void Invoke(const Args&... args) const {
    std::shared_ptr<const List> list;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      list = handlers_;
    }
    if (!list) {
      return;
    }
    for (const auto& h : *list) {
      h(args...);
    }
  }
  void Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    handlers_.reset();
  }

 private:
  mutable std::mutex mutex_;
  // Replaced, never changed in place, so a snapshot taken by Invoke stays as it was.
  std::shared_ptr<const List> handlers_;
};

class AdService;

// What banners, interstitials and rewarded videos share: a unit id, a loaded flag and the
// load and show notifications.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
 public:
  enum class Kind : std::uint8_t { Banner, Interstitial, RewardedVideo };
  AdUnit(AdService& service, Kind kind, std::string unitId)
      : service_(&service), kind_(kind), unitId_(std::move(unitId)) {}
  virtual ~AdUnit() = default;
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const std::string& unitId() const { return unitId_; }
  [[nodiscard]] bool IsLoaded() const { return loaded_.load(); }
  // Loads made and shows that put something on the screen, for tests.
  [[nodiscard]] int loadCount() const { return loadCount_; }
  [[nodiscard]] int showCount() const { return showCount_; }
  [[nodiscard]] const AdRequest& lastRequest() const { return lastRequest_; }

  AdEvent<> OnAdLoaded;
  AdEvent<std::string> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

 protected:
  void Load(const AdRequest& request);
  // Puts the unit's card on the screen when it has loaded; true when shown.
  bool ShowCard();
  virtual void Closed() { OnAdClosed.Invoke(); }

  friend class AdService;
  AdService* service_;
  Kind kind_;
  std::string unitId_;
  std::atomic<bool> loaded_{false};
  int loadCount_ = 0;
  int showCount_ = 0;
  AdRequest lastRequest_;
};

class BannerView : public AdUnit {
 public:
  BannerView(AdService& service, std::string unitId, AdSize size, AdPosition position)
      : AdUnit(service, Kind::Banner, std::move(unitId)), size_(size), position_(position) {}
  void LoadAd(const AdRequest& request) { Load(request); }
  // Shows the banner, now or as soon as it has loaded.
  void Show();
  void Hide();
  [[nodiscard]] bool wantsShown() const { return wantShown_; }
  [[nodiscard]] AdSize size() const { return size_; }
  [[nodiscard]] AdPosition position() const { return position_; }

 private:
  friend class AdService;
  AdSize size_;
  AdPosition position_;
  bool wantShown_ = false;
};

class InterstitialAd : public AdUnit {
 public:
  InterstitialAd(AdService& service, std::string unitId)
      : AdUnit(service, Kind::Interstitial, std::move(unitId)) {}
  void LoadAd(const AdRequest& request) { Load(request); }
  // Shows it full screen when it has loaded; an interstitial is shown once.
  void Show();
};

class RewardBasedVideoAd : public AdUnit {
 public:
  explicit RewardBasedVideoAd(AdService& service) : AdUnit(service, Kind::RewardedVideo, {}) {}
  void LoadAd(const AdRequest& request, std::string_view unitId);
  void Show();

  AdEvent<> OnAdStarted;
  AdEvent<Reward> OnAdRewarded;

 private:
  void Closed() override;
};

class AdService {
 public:
  enum class Mode : std::uint8_t { Offline, Test };
  enum class Delivery : std::uint8_t { Frames, Worker };
  struct Config {
    Mode mode = Mode::Offline;
    Delivery delivery = Delivery::Frames;
    int delayFrames = 30;
    double delaySeconds = 0.5;
  };
  static constexpr std::string_view kOfflineMessage = "Network error: no connection";

  explicit AdService(Config config);
  AdService() : AdService(Config{}) {}
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Hooks the service to a run: deliveries at the start of its frames, cards in its scene.
  void Attach(Runtime& runtime);
  // Stops the worker and drops every pending delivery; call before the run goes away.
  void Shutdown();

  std::shared_ptr<BannerView> CreateBanner(std::string_view unitId, AdSize size,
                                           AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId);
  // The one rewarded-video object of the service.
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo();

  [[nodiscard]] Mode mode() const { return config_.mode; }
  [[nodiscard]] std::size_t pendingCount() const;
  // Start of frame `frame`, game thread: due deliveries (Frames) and card upkeep.
  void OnFrameStart(std::uint64_t frame);
  // The card shown on top (a tap closes it), for tests and scripts; nullptr when none.
  [[nodiscard]] SceneObject* topCard() const;
  // Closes the card on top as a tap would; false when none is shown.
  bool CloseTopCard();

 private:
  friend class AdUnit;
  friend class BannerView;
  friend class InterstitialAd;
  friend class RewardBasedVideoAd;
  friend class AdCard;
  // A load in flight keeps its unit alive until its result is delivered, even when the game
  // has replaced it by a newer one.
  struct Pending {
    std::shared_ptr<AdUnit> unit;
    std::uint64_t dueFrame = 0;
    double dueTime = 0.0;
  };
  // A full-screen card keeps its unit alive until it is closed, as a shown advertisement
  // outlives the game's reference; a banner card goes when its banner is released.
  struct Card {
    SceneObject* object = nullptr;
    std::weak_ptr<AdUnit> unit;
    std::shared_ptr<AdUnit> holder;
    bool shown = false;
  };
  void Schedule(const std::shared_ptr<AdUnit>& unit);
  void Deliver(const std::shared_ptr<AdUnit>& unit) const;
  void WorkerLoop();
  bool ShowCard(const std::shared_ptr<AdUnit>& unit);
  void HideCard(const AdUnit& unit);
  void CardTapped(AdUnit::Kind kind);
  SceneObject& BuildCard(AdUnit::Kind kind);

  Config config_;
  Runtime* runtime_ = nullptr;
  std::uint64_t frame_ = 0;
  std::shared_ptr<RewardBasedVideoAd> rewarded_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Pending> pending_;
  std::thread worker_;
  bool stopping_ = false;
  std::weak_ptr<BannerView> latestBanner_;
  SceneObject* canvas_ = nullptr;
  std::array<Card, 3> cards_{};  // by AdUnit::Kind
};

}  // namespace engine
