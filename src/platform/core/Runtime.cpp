/*
 * Builds the services of a run, publishes them in one global table and drives the scene frame by
 * frame. Frame sets the clocks, gives new components their first frame, turns queued input into
 * press, tap and hover hooks, then runs frame steps, routines, drawing and the preference write.
 * Input goes to the interface first and reaches the colliders only where no interface image is
 * hit. pressedUi_ links a press to its release across frames, and hovered_ remembers which object
 * was last told that the pointer entered.
 */
#include "platform/core/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {

Services gServices;
// The runtime whose services are installed; one at a time.
const Runtime* gInstalled = nullptr;

// Default application services: the log goes to stderr, nothing is opened.
class ConsoleApp : public App {
 public:
  bool OpenUrl(std::string_view /*url*/) override { return false; }
  // The precision carries the length, because a string_view need not end in a null character.
  void Log(std::string_view line) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }

 private:
  std::mutex mutex_;
};

// Calls `hook` on every enabled component of `obj` that `takes` accepts (all when null), in
// their order, components added meanwhile included; true when it called one.
bool CallEnabled(SceneObject& obj, void (Component::*hook)(),
                 bool (Component::*takes)() const = nullptr) {
  bool called = false;
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if ((takes == nullptr || (c->*takes)()) && c->isActiveAndEnabled()) {
      called = true;
      (c->*hook)();
    }
  }
  return called;
}

}  // namespace

// The reference stays the same for the whole program; a runtime overwrites the contents when it
// starts and restores them when it ends.
Services& services() { return gServices; }

// Missing preferences, application and audio are replaced by owned defaults before the table is
// filled, so Frame uses prefs and app without a null check. ads and host have no default and stay
// null when not given.
Runtime::Runtime(Config config)
    : time_(std::make_unique<Time>()),
      input_(std::make_unique<Input>()),
      random_(std::make_unique<Random>(config.seed)),
      resources_(std::make_unique<Resources>(config.assetsDir)) {
  if (config.prefs == nullptr) {
    ownPrefs_ = std::make_unique<MemoryPrefs>();
    config.prefs = ownPrefs_.get();
  }
  if (config.app == nullptr) {
    ownApp_ = std::make_unique<ConsoleApp>();
    config.app = ownApp_.get();
  }
  if (config.audio == nullptr) {
    ownAudio_ = std::make_unique<AudioSystem>();
    config.audio = ownAudio_.get();
  }
  services_.time = time_.get();
  services_.input = input_.get();
  services_.random = random_.get();
  services_.prefs = config.prefs;
  services_.app = config.app;
  services_.resources = resources_.get();
  services_.audio = config.audio;
  services_.ads = config.ads;
  services_.host = config.host;
  if (gInstalled != nullptr) {
    // Two runtimes would share one service table: whichever ends first would pull the
    // services from under the other.
    std::fprintf(stderr, "engine: a second runtime was started while one is running\n");
    std::abort();
  }
  gInstalled = this;
  previous_ = gServices;
  gServices = services_;
  scene_ = std::make_unique<Scene>();
}

Runtime::~Runtime() {
  // The scene goes first, so whatever runs during its teardown still finds the services installed
  // and alive.
  scene_.reset();
  // The table goes back to what it was only while it is still this runtime's.
  if (gInstalled == this) {
    gServices = previous_;
    gInstalled = nullptr;
  }
}

void Runtime::Frame(float unscaledDt) {
  ++frame_;
  time_->BeginFrame(frame_, unscaledDt);
  scene_->scheduler().BeginFrame(frame_);
  if (frameStart_) {
    frameStart_();
  }
  // Runs before the input, so a component made since the last frame has had its first frame before
  // a tap can reach it.
  scene_->RunFirstFrames();
  input_->BeginFrame();
  DispatchInput();
  scene_->RunFrameSteps();
  scene_->scheduler().Advance(time_->deltaTime());
  if (draw_) {
    draw_();
  }
  // Only the silent default is advanced here; a mixer passed in the configuration is left to its
  // owner.
  if (ownAudio_ != nullptr) {
    ownAudio_->AdvanceSilently(unscaledDt);
  }
  if (services_.prefs->dirty()) {
    services_.prefs->Flush();
  }
  if (services_.app->quitRequested()) {
    quitting_ = true;
  }
}

// Each later hit overwrites top, so the walk must visit elements in drawing order. Only enabled
// images marked as raycast targets count; others let the point through.
SceneObject* Runtime::HitUi(Point2 screenPoint) {
  const Point2 p = UiLayout::FromScreen(screenPoint);
  SceneObject* top = nullptr;
  // Canvases are drawn by sort order, then in creation order; the last hit is the topmost.
  for (Canvas* canvas : scene_->canvases) {
    if (canvas->mode != Canvas::Mode::Screen || !canvas->isActiveAndEnabled()) {
      continue;
    }
    UiLayout::Walk(canvas->gameObject(), [&](SceneObject& obj, const UiPlacement& place) {
      const Image* img = obj.GetComponent<Image>();
      if (img != nullptr && img->raycastTarget && img->isActiveAndEnabled() && place.Contains(p)) {
        top = &obj;
      }
    });
  }
  return top;
}

SceneObject* Runtime::HitWorld(Point2 screenPoint) {
  const Camera* cam = scene_->mainCamera();
  if (cam == nullptr) {
    return nullptr;
  }
  const Point3 origin = cam->ScreenToWorldOrigin(screenPoint);
  const Point3 dir = cam->Forward();
  SceneObject* best = nullptr;
  float bestT = 0.0F;
  for (const BoxCollider* col : scene_->colliders) {
    if (!col->isActiveAndEnabled()) {
      continue;
    }
    const float t = col->Raycast(origin, dir);
    // A negative t counts as a miss. With hits at 5 and then 3 the second wins; at equal distance
    // the earlier collider stays.
    if (t >= 0.0F && (best == nullptr || t < bestT)) {
      best = &col->gameObject();
      bestT = t;
    }
  }
  return best;
}

// Climbs from the element hit towards the root and stops at the first object with an enabled
// component that takes taps. A tap on a label inside a button thus reaches the button, but not a
// panel around it that also takes taps.
void Runtime::DeliverTap(SceneObject& element) {
  for (Transform* t = &element.transform(); t != nullptr; t = t->parent()) {
    if (CallEnabled(t->gameObject(), &Component::OnTap, &Component::TakesTaps)) {
      return;
    }
  }
}

void Runtime::DispatchInput() {
  auto& events = input_->pending();
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Copied, so e stays valid should the queue grow while a handler runs.
    const InputEvent e = events[i];
    input_->Apply(e);
    switch (e.kind) {
      case InputEvent::Kind::PointerDown: {
        pressedUi_ = HitUi(e.position);
        if (pressedUi_ == nullptr) {
          // The hover is brought up to date first, so an object gets OnPointerEnter before
          // OnPress.
          UpdateHover();
          if (SceneObject* obj = HitWorld(e.position)) {
            CallEnabled(*obj, &Component::OnPress);
          }
        }
        break;
      }
      case InputEvent::Kind::PointerUp: {
        SceneObject* released = HitUi(e.position);
        SceneObject* pressed = pressedUi_;
        // Forgotten before the tap is delivered, and also when the release lands elsewhere: a
        // press dragged off its element is no tap, and a second release cannot repeat one.
        pressedUi_ = nullptr;
        if (pressed != nullptr && released == pressed) {
          DeliverTap(*pressed);
        }
        break;
      }
      case InputEvent::Kind::AppPause:
        scene_->NotifyAppPause();
        break;
      case InputEvent::Kind::PointerMove:
      case InputEvent::Kind::Back:
        break;
    }
  }
  const bool moved = !events.empty();
  events.clear();
  // With no events and nothing held, the hover keeps its last value and the hit tests are skipped.
  if (moved || input_->primaryHeld()) {
    UpdateHover();
  }
}

void Runtime::UpdateHover() {
  SceneObject* now = nullptr;
  const Point2 p = input_->pointerPosition();
  // A negative coordinate means no pointer over the view, and an interface element under the
  // pointer hides the world behind it; either way now stays null and the old object is left.
  if (p.x >= 0.0F && p.y >= 0.0F && HitUi(p) == nullptr) {
    now = HitWorld(p);
  }
  if (now == hovered_) {
    return;
  }
  // An object switched off while hovered gets no leave hook. Leave comes before enter, so two
  // objects are not both told they are hovered.
  if (hovered_ != nullptr && hovered_->activeInHierarchy()) {
    CallEnabled(*hovered_, &Component::OnPointerLeave);
  }
  hovered_ = now;
  if (hovered_ != nullptr) {
    CallEnabled(*hovered_, &Component::OnPointerEnter);
  }
}

// Checks that a real press at the element's centre would land on it, then hands the press and
// release to input_. The tap hooks run later, when DispatchInput goes through the events, so true
// does not mean that a component took the tap. why may be null and is written only on failure.
bool Runtime::TapElement(SceneObject& element, std::string* why) {
  if (!element.activeInHierarchy()) {
    if (why != nullptr) {
      *why = "hidden";
    }
    return false;
  }
  UiPlacement place;
  if (!UiLayout::Place(element, place)) {
    if (why != nullptr) {
      *why = "not on a canvas";
    }
    return false;
  }
  const Point2 centre = UiLayout::ToScreen(place.Center());
  SceneObject* top = HitUi(centre);
  bool inside = false;
  // A hit on a descendant is accepted as well, because DeliverTap climbs from it to the element
  // unless something between takes the tap.
  for (Transform* t = top != nullptr ? &top->transform() : nullptr; t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &element) {
      inside = true;
      break;
    }
  }
  if (!inside) {
    if (why != nullptr) {
      *why = top != nullptr ? "covered by " + top->name() : "not hit";
    }
    return false;
  }
  input_->PointerDown(centre);
  input_->PointerUp(centre);
  return true;
}

}  // namespace engine
