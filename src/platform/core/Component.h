#pragma once
// Base class of every behaviour attached to a scene object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/routines/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] SceneObject& gameObject() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Scene& scene() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  // Disabling stops the per-frame step and notifications, not the routines.
  void setEnabled(bool on);
  [[nodiscard]] bool isActiveAndEnabled() const;
  // The same, as its hooks were last told (it differs only while an enable or disable hook of
  // another component of its object runs): read from the component alone, for loops over
  // many of them each frame.
  [[nodiscard]] bool live() const { return enableNotified_; }

  // Hooks, called by the engine.
  virtual void OnCreated() {}     // once, when the object is built
  virtual void OnEnabled() {}     // each time it becomes enabled and active in the hierarchy
  virtual void OnDisabled() {}    // each time it stops being so
  virtual void OnFirstFrame() {}  // once, before its first per-frame step
  // Every frame. The base does nothing and says so: a component that keeps it is stepped no
  // more.
  virtual void OnFrame();
  virtual void OnPress() {}       // the pointer went down on this object's collider
  virtual void OnPointerEnter() {}
  virtual void OnPointerLeave() {}
  // The player left the game (its window lost focus or was minimised), at the input step.
  virtual void OnAppPause() {}
  // Interface elements: components that take taps say so; the tap goes to the nearest
  // ancestor-or-self object having one.
  [[nodiscard]] virtual bool TakesTaps() const { return false; }
  virtual void OnTap() {}

  // Timed routines running on this component.
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string_view name);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;

 protected:
  // Makes a routine startable by name.
  void RegisterRoutine(std::string name, std::function<Routine()> make);

 private:
  friend class SceneObject;
  friend class Scene;
  // Whether it is told it is enabled and active in the hierarchy (OnEnabled came last, not
  // OnDisabled), the scene told as well; the hook follows.
  void SetNotified(bool on);

  SceneObject* object_ = nullptr;
  std::uint32_t order_ = 0;  // place in the scene's creation order, once created
  bool enabled_ = true;
  bool created_ = false;
  bool firstFrameDone_ = false;
  bool enableNotified_ = false;
  bool firstFrameDue_ = false;  // listed for a first frame
  std::vector<std::pair<std::string, std::function<Routine()>>> namedRoutines_;
};

}  // namespace engine
