/*
 * Owns a node's components and searches its children through the transform, while activity changes
 * are stored here and reported to the scene.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
  // Misses are remembered as null too, so without this a search made earlier would hide the new
  // component.
  found_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  // Under an inactive parent the scene is told false, even when active is true.
  const bool parentActive = p == nullptr || p->gameObject().activeInHierarchy();
  scene_->NotifyActivity(*this, parentActive && active);
}

SceneObject* SceneObject::FirstChild() const {
  Transform* c = transform_.GetChild(0);
  return c != nullptr ? &c->gameObject() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const Transform* c : transform_.children()) {
    if (c->gameObject().name() == name) {
      return &c->gameObject();
    }
  }
  return nullptr;
}

}  // namespace engine
