/*
 * Keeps local placement as the source and derives world values by walking up the parents. Only the
 * world matrix is kept: changes to local values go through Moved, which drops it here and below,
 * and localToWorld makes it again on demand. Reparenting edits the child lists or the scene's
 * roots, then reports the activity to the scene.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace engine {

namespace {
std::uint64_t worldsMade = 0;  // world matrices made by every transform so far
}  // namespace

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) {
    return nullptr;
  }
  return children_[static_cast<std::size_t>(i)];
}

UiRect& Transform::rect() {
  MakeUi();
  return *rect_;
}

const UiRect& Transform::rect() const {
  // Reading the rectangle of a plain transform gives these shared defaults and does not turn it
  // into an interface element.
  static const UiRect kNone{};
  return rect_ ? *rect_ : kNone;
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = q;
  localEuler_ = q.ToEuler();
  Moved();
}

void Transform::setLocalEulerAngles(Point3 degrees) {
  localEuler_ = degrees;
  localRotation_ = Quat::Euler(degrees);
  Moved();
}

void Transform::DropWorld() {
  worldKept_ = false;
  for (Transform* child : children_) {
    child->Moved();
  }
}

Matrix4 Transform::localToWorld() const {
  if (!worldKept_) {
    const Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent also makes its matrix kept, the condition that lets Moved stop early.
    world_ = parent_ != nullptr ? parent_->localToWorld() * local : local;
    worldKept_ = true;
    // Stamps start at 1, so 0 never belongs to a matrix that was made.
    worldStamp_ = ++worldsMade;
  }
  return world_;
}

Point3 Transform::position() const {
  return parent_ != nullptr ? parent_->localToWorld().MultiplyPoint(localPosition_)
                            : localPosition_;
}

void Transform::setPosition(Point3 world) {
  setLocalPosition(parent_ != nullptr ? parent_->worldToLocal().MultiplyPoint(world) : world);
}

Quat Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& world) {
  setLocalRotation(parent_ != nullptr ? parent_->rotation().Inverse() * world : world);
}

Point3 Transform::lossyScale() const {
  return parent_ != nullptr ? Point3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::RotateLocal(Point3 axis, float degrees) {
  setLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  assert(newParent != this);
  // Read before parent_ changes, because these getters go through it.
  const Point3 worldPos = position();
  const Quat worldRot = rotation();
  const Point3 worldScale = lossyScale();
  Scene& scene = owner_->scene();
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene.roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = newParent;
  (parent_ != nullptr ? parent_->children_ : scene.roots_).push_back(this);
  // The kept matrix was made under the old parent, so it goes even when the local values stay.
  Moved();
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    if (parent_ != nullptr) {
      const Point3 ps = parent_->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; under a parent scale of 0 it stays
      // 6, avoiding a division by zero.
      setLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                     ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                     ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    } else {
      setLocalScale(worldScale);
    }
  }
  const bool parentActive = parent_ == nullptr || parent_->gameObject().activeInHierarchy();
  scene.NotifyActivity(*owner_, parentActive && owner_->activeSelf());
}

}  // namespace engine
