/*
 * Simulates advertising locally: a load becomes an entry in pending_, falls due after the
 * configured delay and ends in Deliver, which sets the unit's loaded flag and invokes its event.
 * Frame delivery drains the queue from the hook that Attach installs, while worker delivery drains
 * it on the service's own thread; mutex_ guards the queue and the stop flag. Shown units share one
 * card per kind, built on first use in the attached runtime's scene, and taps come back through
 * CardTapped. Handlers run with mutex_ released, so they may start another load.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {

// The steady clock does not jump when the wall clock is set. Its origin is arbitrary, so only
// differences and comparisons of these values mean anything.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Ties the enumerator values 0 to 2 to the slots of cards_; a new Kind needs a larger array.
std::size_t KindIndex(AdUnit::Kind kind) { return static_cast<std::size_t>(kind); }

constexpr int kCardSortOrder = 10000;
constexpr float kBannerHeight = 100.0F;
// The test card's white panel, centred on the dimmed cover.
constexpr float kCardPanelWidth = 520.0F;
constexpr float kCardPanelHeight = 600.0F;

}  // namespace

// The tap target of a placeholder card.
class AdCard : public Component {
 public:
  // Set by BuildCard right after the component is added; OnTap dereferences it unchecked.
  AdService* service = nullptr;
  AdUnit::Kind kind = AdUnit::Kind::Interstitial;
  [[nodiscard]] bool TakesTaps() const override { return true; }
  void OnTap() override { service->CardTapped(kind); }
};

// ---- request builder ----------------------------------------------------------------------

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string_view deviceId) {
  request_.testDevices_.emplace_back(deviceId);
  return *this;
}

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string_view keyword) {
  request_.keywords_.emplace_back(keyword);
  return *this;
}

// A second call replaces the date, unlike the list setters, which append.
AdRequest::Builder& AdRequest::Builder::SetBirthday(AdDate date) {
  request_.birthday_ = date;
  return *this;
}

// An explicit false is stored too, so it stays distinct from a request that was never tagged.
AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected_ = childDirected;
  return *this;
}

// Extras are a list of pairs, so a repeated key adds a second entry and overwrites nothing.
AdRequest::Builder& AdRequest::Builder::AddExtra(std::string_view key, std::string_view value) {
  request_.extras_.emplace_back(std::string(key), std::string(value));
  return *this;
}

// ---- ad units -----------------------------------------------------------------------------

void AdUnit::Load(const AdRequest& request) {
  lastRequest_ = request;
  ++loadCount_;
  // Cleared before scheduling: once the entry is queued the worker may deliver at any moment, and
  // a later reset would wipe out its result.
  loaded_ = false;
  // The queue takes shared ownership, so the unit must already be held by a shared_ptr, as the
  // Create functions arrange.
  service_->Schedule(shared_from_this());
}

bool AdUnit::ShowCard() {
  if (!IsLoaded()) {
    return false;
  }
  ++showCount_;
  return service_->ShowCard(shared_from_this());
}

void BannerView::Show() {
  // Remembered even when nothing is loaded yet; OnFrameStart reads it to show the latest banner
  // once its load succeeds.
  wantShown_ = true;
  if (IsLoaded()) {
    ShowCard();
  }
}

void BannerView::Hide() {
  wantShown_ = false;
  service_->HideCard(*this);
}

void InterstitialAd::Show() {
  // Showing too early is dropped, not remembered as it is for a banner.
  if (!IsLoaded()) {
    return;
  }
  ShowCard();
  loaded_ = false;  // shown once
  // Comes after the flag is cleared, so a handler that calls Show again does nothing and one that
  // starts a new load is not undone.
  OnAdOpening.Invoke();
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, std::string_view unitId) {
  // The shared object is created without an id, so each load names the unit it is for.
  unitId_.assign(unitId);
  Load(request);
}

void RewardBasedVideoAd::Show() {
  if (!IsLoaded()) {
    return;
  }
  ShowCard();
  loaded_ = false;
  OnAdOpening.Invoke();
  OnAdStarted.Invoke();
}

// The reward is granted on closing the card, and its handlers run before the closed handlers.
void RewardBasedVideoAd::Closed() {
  OnAdRewarded.Invoke(Reward{"coins", 1.0});
  OnAdClosed.Invoke();
}

// ---- service ------------------------------------------------------------------------------

AdService::AdService(Config config) : config_(config) {
  // At least one frame, so a result arrives at a later frame start than the request.
  if (config_.delayFrames < 1) {
    config_.delayFrames = 1;
  }
  if (config_.delivery == Delivery::Worker) {
    // Started in the body, once the members declared after worker_, such as stopping_, are
    // initialised for the loop.
    worker_ = std::thread([this] { WorkerLoop(); });
  }
}

AdService::~AdService() { Shutdown(); }

void AdService::Shutdown() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the worker cannot test the flag, miss the notification and then sleep
    // on.
    stopping_ = true;
    pending_.clear();
  }
  wake_.notify_all();
  // False on a second call, so the destructor may follow an explicit Shutdown.
  if (worker_.joinable()) {
    worker_.join();
  }
  runtime_ = nullptr;
  canvas_ = nullptr;
  // Releases the units held by full-screen cards and forgets the scene objects without destroying
  // them.
  cards_ = {};
}

void AdService::Attach(Runtime& runtime) {
  runtime_ = &runtime;
  runtime.setFrameStartHook([this, &runtime] { OnFrameStart(runtime.frame()); });
}

std::shared_ptr<BannerView> AdService::CreateBanner(std::string_view unitId, AdSize size,
                                                    AdPosition position) {
  auto banner = std::make_shared<BannerView>(*this, std::string(unitId), size, position);
  // Held weakly: the caller owns the banner, and creating another one ends the automatic showing
  // of this one.
  latestBanner_ = banner;
  return banner;
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitial(std::string_view unitId) {
  return std::make_shared<InterstitialAd>(*this, std::string(unitId));
}

std::shared_ptr<RewardBasedVideoAd> AdService::RewardBasedVideo() {
  if (!rewarded_) {
    rewarded_ = std::make_shared<RewardBasedVideoAd>(*this);
  }
  return rewarded_;
}

std::size_t AdService::pendingCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

void AdService::Schedule(const std::shared_ptr<AdUnit>& unit) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // After Shutdown a load is dropped silently, with neither a loaded nor a failed event.
    if (stopping_) {
      return;
    }
    Pending p;
    p.unit = unit;
    // Both deadlines are filled in, and the delivery mode decides which is read. A request in
    // frame 10 with a delay of 30 is due at frame 40.
    p.dueFrame = frame_ + static_cast<std::uint64_t>(config_.delayFrames);
    p.dueTime = SteadySeconds() + config_.delaySeconds;
    pending_.push_back(std::move(p));
  }
  // Wakes the worker to work out its earliest deadline anew, since it may be waiting on an empty
  // queue or a later entry.
  wake_.notify_all();
}

void AdService::Deliver(const std::shared_ptr<AdUnit>& unit) const {
  if (config_.mode == Mode::Test) {
    // The flag is set before the event, so a handler can show the unit at once.
    unit->loaded_ = true;
    unit->OnAdLoaded.Invoke();
  } else {
    unit->loaded_ = false;
    unit->OnAdFailedToLoad.Invoke(std::string(kOfflineMessage));
  }
}

void AdService::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    // Each wake-up goes back to the loop condition, so spurious wakes, new entries and a stop
    // request are handled alike.
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const double now = SteadySeconds();
    // Among equal times min_element picks the first, which keeps request order.
    auto due =
        std::min_element(pending_.begin(), pending_.end(),
                         [](const Pending& a, const Pending& b) { return a.dueTime < b.dueTime; });
    if (due->dueTime > now) {
      wake_.wait_for(lock, std::chrono::duration<double>(due->dueTime - now));
      continue;
    }
    std::shared_ptr<AdUnit> unit = std::move(due->unit);
    pending_.erase(due);
    if (unit) {
      // Deliver runs unlocked because a handler that loads again enters Schedule, which takes the
      // same mutex.
      lock.unlock();
      Deliver(unit);
      // Drops the reference before relocking, so a unit whose last owner was the queue is
      // destroyed outside the lock.
      unit.reset();
      lock.lock();
    }
  }
}

void AdService::OnFrameStart(std::uint64_t frame) {
  frame_ = frame;
  if (config_.delivery == Delivery::Frames) {
    // Deliveries in request order; a handler may request again, so collect first.
    std::vector<std::shared_ptr<AdUnit>> due;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = pending_.begin(); it != pending_.end();) {
        // Less-or-equal also catches entries whose exact frame was skipped.
        if (it->dueFrame <= frame) {
          due.push_back(std::move(it->unit));
          it = pending_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (const auto& unit : due) {
      Deliver(unit);
    }
  }
  // Card upkeep: a card whose unit is gone leaves the screen; the latest banner shows as soon
  // as it has loaded.
  for (Card& card : cards_) {
    // Only a banner card can expire here, as a full-screen card holds its unit through holder.
    if (card.shown && card.unit.expired()) {
      card.shown = false;
      if (card.object != nullptr) {
        card.object->SetActive(false);
      }
    }
  }
  if (auto banner = latestBanner_.lock()) {
    const Card& card = cards_[KindIndex(AdUnit::Kind::Banner)];
    // A reloading banner keeps its card up; this test stops the finished reload from showing it
    // and counting it again.
    const bool showingThis = card.shown && card.unit.lock() == banner;
    if (banner->wantsShown() && banner->IsLoaded() && !showingThis) {
      banner->ShowCard();
    }
  }
}

bool AdService::ShowCard(const std::shared_ptr<AdUnit>& unit) {
  if (config_.mode != Mode::Test || runtime_ == nullptr) {
    return false;
  }
  Card& card = cards_[KindIndex(unit->kind())];
  // Built once per kind and then switched on and off; a later unit of the same kind takes over the
  // card.
  if (card.object == nullptr) {
    card.object = &BuildCard(unit->kind());
  }
  card.unit = unit;
  card.holder = unit->kind() == AdUnit::Kind::Banner ? nullptr : unit;
  card.shown = true;
  card.object->SetActive(true);
  return true;
}

void AdService::HideCard(const AdUnit& unit) {
  Card& card = cards_[KindIndex(unit.kind())];
  // The slot may meanwhile belong to another banner, whose card must stay up.
  if (card.shown && card.unit.lock().get() == &unit) {
    card.shown = false;
    card.holder.reset();
    card.object->SetActive(false);
  }
}

SceneObject* AdService::topCard() const {
  // Listed from highest to lowest priority; CloseTopCard uses the same order, so the two must
  // change together.
  for (const auto kind :
       {AdUnit::Kind::RewardedVideo, AdUnit::Kind::Interstitial, AdUnit::Kind::Banner}) {
    const Card& card = cards_[KindIndex(kind)];
    if (card.shown && card.object != nullptr) {
      return card.object;
    }
  }
  return nullptr;
}

bool AdService::CloseTopCard() {
  for (const auto kind :
       {AdUnit::Kind::RewardedVideo, AdUnit::Kind::Interstitial, AdUnit::Kind::Banner}) {
    if (cards_[KindIndex(kind)].shown) {
      CardTapped(kind);
      return true;
    }
  }
  return false;
}

void AdService::CardTapped(AdUnit::Kind kind) {
  Card& card = cards_[KindIndex(kind)];
  // The strong reference keeps the unit alive through its handlers, even after holder is released
  // below.
  std::shared_ptr<AdUnit> unit = card.unit.lock();
  if (!card.shown || !unit) {
    return;
  }
  if (kind == AdUnit::Kind::Banner) {
    // A tap on a banner opens the advertisement and comes straight back.
    unit->OnAdOpening.Invoke();
    unit->OnAdClosed.Invoke();
    return;
  }
  // The card is cleared before Closed runs, so a handler that shows another unit of this kind is
  // not hidden again afterwards.
  card.shown = false;
  card.holder.reset();
  card.object->SetActive(false);
  unit->Closed();
}

// Needs an attached runtime, which ShowCard checks first. The canvas is created with the first
// card and shared by later ones.
SceneObject& AdService::BuildCard(AdUnit::Kind kind) {
  Scene& scene = runtime_->scene();
  if (canvas_ == nullptr) {
    SceneObject& root = scene.CreateUiObject("AdCards", nullptr);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kCardSortOrder;
    scene.FinishBuild(root);
    canvas_ = &root;
  }
  const bool banner = kind == AdUnit::Kind::Banner;
  SceneObject& card = scene.CreateUiObject(banner ? "AdBanner" : "AdCard", &canvas_->transform());
  UiRect& r = card.transform().rect();
  if (banner) {
    r.anchorMin = {0.0F, 0.0F};
    r.anchorMax = {1.0F, 0.0F};
    r.pivot = {0.5F, 0.0F};
    r.sizeDelta = {0.0F, kBannerHeight};
  } else {
    r.anchorMin = {0.0F, 0.0F};
    r.anchorMax = {1.0F, 1.0F};
    r.sizeDelta = {0.0F, 0.0F};
  }
  auto& back = card.AddComponent<Image>();
  back.color = banner ? Color{0.93F, 0.93F, 0.90F, 1.0F} : Color{0.05F, 0.05F, 0.08F, 0.92F};
  // The tap target sits on the card itself, so the whole cover of a full-screen card closes it.
  auto& tap = card.AddComponent<AdCard>();
  tap.service = this;
  tap.kind = kind;

  if (!banner) {
    SceneObject& panel = scene.CreateUiObject("Panel", &card.transform());
    panel.transform().rect().sizeDelta = {kCardPanelWidth, kCardPanelHeight};
    auto& img = panel.AddComponent<Image>();
    img.color = {0.96F, 0.96F, 0.94F, 1.0F};
    // Keeps the panel from catching taps meant for the card behind it.
    img.raycastTarget = false;
  }
  SceneObject& title = scene.CreateUiObject("Title", &card.transform());
  title.transform().rect().sizeDelta = {500.0F, banner ? 40.0F : 80.0F};
  title.transform().rect().anchoredPosition = {0.0F, banner ? 14.0F : 60.0F};
  auto& titleText = title.AddComponent<Text>();
  titleText.SetText(kind == AdUnit::Kind::RewardedVideo ? "Rewarded video"
                                                        : (banner ? "Banner" : "Advertisement"));
  titleText.fontSize = banner ? 28.0F : 48.0F;
  titleText.color = {0.2F, 0.2F, 0.25F, 1.0F};

  SceneObject& hint = scene.CreateUiObject("Hint", &card.transform());
  hint.transform().rect().sizeDelta = {500.0F, 40.0F};
  hint.transform().rect().anchoredPosition = {0.0F, banner ? -20.0F : -40.0F};
  auto& hintText = hint.AddComponent<Text>();
  hintText.SetText(banner ? "test advertisement" : "test advertisement - tap to close");
  hintText.fontSize = 24.0F;
  hintText.bold = false;
  hintText.color = {0.35F, 0.35F, 0.4F, 1.0F};

  scene.FinishBuild(card);
  return card;
}

}  // namespace engine
