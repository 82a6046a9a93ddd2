#pragma once
// Placement of a scene object: local position, rotation and scale under a parent, plus the
// anchored rectangle of interface elements.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;

// Anchored rectangle of an interface element (y up, origin at the anchor point of the parent
// rectangle). anchorMin/anchorMax/pivot are fractions of the parent's rectangle.
struct UiRect {
  Point2 anchorMin{0.5F, 0.5F};
  Point2 anchorMax{0.5F, 0.5F};
  Point2 pivot{0.5F, 0.5F};
  Point2 anchoredPosition{};
  Point2 sizeDelta{100.0F, 100.0F};
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] SceneObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int i) const;
  // Attaches under `newParent` (nullptr: the scene root) as its last child.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  [[nodiscard]] Point3 localPosition() const { return localPosition_; }
  void setLocalPosition(Point3 p) {
    localPosition_ = p;
    Moved();
  }
  [[nodiscard]] Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  // The angles last set (degrees, about z, then x, then y); kept as given, no wrap at 360.
  [[nodiscard]] Point3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Point3 degrees);
  [[nodiscard]] Point3 localScale() const { return localScale_; }
  void setLocalScale(Point3 s) {
    localScale_ = s;
    Moved();
  }

  [[nodiscard]] Point3 position() const;
  void setPosition(Point3 world);
  [[nodiscard]] Quat rotation() const;
  void setRotation(const Quat& world);
  [[nodiscard]] Point3 lossyScale() const;
  // Kept from the last call until this transform or one above it changes.
  [[nodiscard]] Matrix4 localToWorld() const;
  // A number no other world matrix made had: a new one each time localToWorld() is made
  // again, so an unchanged number means an unchanged matrix.
  [[nodiscard]] std::uint64_t worldStamp() const {
    if (!worldKept_) {
      (void)localToWorld();
    }
    return worldStamp_;
  }
  [[nodiscard]] Matrix4 worldToLocal() const { return localToWorld().InverseAffine(); }
  // Moves along world axes.
  void Translate(Point3 worldDelta) { setPosition(position() + worldDelta); }
  // Turns about the object's own axis (a composition of rotations).
  void RotateLocal(Point3 axis, float degrees);

  // Interface rectangle; present on interface elements only.
  [[nodiscard]] bool isUi() const { return rect_.has_value(); }
  UiRect& rect();
  [[nodiscard]] const UiRect& rect() const;
  void MakeUi() {
    if (!rect_) {
      rect_.emplace();
    }
  }
  [[nodiscard]] Point2 anchoredPosition() const { return rect().anchoredPosition; }
  void setAnchoredPosition(Point2 p) { rect().anchoredPosition = p; }
  [[nodiscard]] Point2 sizeDelta() const { return rect().sizeDelta; }
  void setSizeDelta(Point2 s) { rect().sizeDelta = s; }

 private:
  friend class Scene;
  // The world matrix of this transform and every one below it is to be made again. A kept
  // matrix implies kept ones all the way up, so the walk stops at one already dropped.
  void Moved() {
    if (worldKept_) {
      DropWorld();
    }
  }
  void DropWorld();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Point3 localPosition_{};
  Quat localRotation_{};
  Point3 localEuler_{};
  Point3 localScale_{1.0F, 1.0F, 1.0F};
  std::optional<UiRect> rect_;
  mutable Matrix4 world_;
  mutable bool worldKept_ = false;
  mutable std::uint64_t worldStamp_ = 0;
};

}  // namespace engine
