/*
 * Holds a component's enabled switch and starts and stops its routines, both through the scene
 * that object_ leads to. A change of the switch reaches the scene and the hooks only once the
 * component is created and its object active. Routines are filed in the scene's scheduler under
 * the component's address, so they can be stopped together.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace engine {

Component::~Component() {
  // A component never attached to an object has no scheduler to clear.
  if (object_ != nullptr) {
    object_->scene().scheduler().StopAll(this);
  }
}

Transform& Component::transform() const { return object_->transform(); }

Scene& Component::scene() const { return object_->scene(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) {
    return;
  }
  enabled_ = on;
  if (!created_ || !object_->activeInHierarchy()) {
    return;
  }
  if (on) {
    // Told before the hook runs, so live() is already true inside OnEnabled.
    SetNotified(true);
    OnEnabled();
  } else if (enableNotified_) {
    SetNotified(false);
    OnDisabled();
  }
}

void Component::SetNotified(bool on) {
  enableNotified_ = on;
  object_->scene().ComponentLive(*this, on);
}

void Component::OnFrame() {
  if (created_) {
    object_->scene().StopSteps(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return created_ && enabled_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // An inactive object runs no routines: the routine is dropped.
  if (!object_->activeInHierarchy()) {
    return {};
  }
  return object_->scene().scheduler().Start(this, std::move(routine));
}

RoutineHandle Component::StartCoroutine(std::string_view name) {
  // The first routine registered under a name wins; an unknown name gives an empty handle.
  for (auto& [n, make] : namedRoutines_) {
    if (n == name) {
      return StartCoroutine(make());
    }
  }
  return {};
}

void Component::StopCoroutine(RoutineHandle handle) { object_->scene().scheduler().Stop(handle); }

void Component::StopAllCoroutines() { object_->scene().scheduler().StopAll(this); }

bool Component::IsRunning(RoutineHandle handle) const {
  return object_->scene().scheduler().IsRunning(handle);
}

void Component::RegisterRoutine(std::string name, std::function<Routine()> make) {
  namedRoutines_.emplace_back(std::move(name), std::move(make));
}

}  // namespace engine
