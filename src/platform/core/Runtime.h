#pragma once
// One game run: the scene, the services and the frame loop in its fixed order. One runtime
// exists at a time: it installs its services when made and takes them out when destroyed;
// making a second while one exists stops the program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Services.h"

namespace engine {

class BoxCollider;
class Canvas;

class Runtime {
 public:
  struct Config {
    std::uint64_t seed = 1;
    std::string assetsDir;
    Prefs* prefs = nullptr;  // default: in-memory
    App* app = nullptr;      // default: logs to stderr, opens nothing
    // A backend's mixer, which plays the sources; default: none, the sources run silently.
    AudioSystem* audio = nullptr;
    AdService* ads = nullptr;
    HostBridge* host = nullptr;
  };
  explicit Runtime(Config config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  [[nodiscard]] Scene& scene() { return *scene_; }
  [[nodiscard]] Services& svc() { return services_; }

  // Called between the routine step and the preference write of every frame.
  void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
  // Called at the start of every frame, before the first-frame steps (advertising
  // notifications are delivered there).
  void setFrameStartHook(std::function<void()> hook) { frameStart_ = std::move(hook); }

  // Runs one frame that lasted `unscaledDt` seconds; the real-time clock moves on by as much.
  void Frame(float unscaledDt);
  [[nodiscard]] std::uint64_t frame() const { return frame_; }
  // True once a quit request has been carried out.
  [[nodiscard]] bool quitting() const { return quitting_; }

  // Taps an interface element the way a player would: a press and release at its centre.
  // Returns false (with the reason) when the element is hidden or covered.
  bool TapElement(SceneObject& element, std::string* why = nullptr);
  // Topmost interface element taking taps at a canvas point (origin top left, y down).
  SceneObject* HitUi(Point2 screenPoint);
  // Nearest collider's object under a canvas point, or nullptr.
  SceneObject* HitWorld(Point2 screenPoint);

 private:
  void DispatchInput();
  void UpdateHover();
  void DeliverTap(SceneObject& element);

  std::unique_ptr<Time> time_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Prefs> ownPrefs_;
  std::unique_ptr<App> ownApp_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<AudioSystem> ownAudio_;
  Services services_;
  Services previous_;
  std::unique_ptr<Scene> scene_;
  std::function<void()> draw_;
  std::function<void()> frameStart_;
  std::uint64_t frame_ = 0;
  bool quitting_ = false;
  SceneObject* pressedUi_ = nullptr;
  SceneObject* hovered_ = nullptr;
};

}  // namespace engine
