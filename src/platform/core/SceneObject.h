#pragma once
// A node of the scene: name, activity flag, placement and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string_view name) { name_.assign(name); }
  [[nodiscard]] Scene& scene() const { return *scene_; }
  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating stops, for good, every routine of the components of this object and of all
  // its descendants.
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // The first component that is a T. The answer is kept for the next question about T: the
  // interface asks every element for its parts each frame, and components are only added.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Found& f : found_) {
      if (f.type == type) {
        return static_cast<T*>(f.component);
      }
    }
    T* hit = nullptr;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        hit = t;
        break;
      }
    }
    found_.push_back({type, const_cast<std::remove_const_t<T>*>(hit)});
    return hit;
  }
  // Depth-first, this object first.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) {
      return t;
    }
    for (const Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>()) {
        return t;
      }
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }
  [[nodiscard]] SceneObject* FirstChild() const;
  [[nodiscard]] SceneObject* FindChild(std::string_view name) const;

 private:
  friend class Transform;
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  void RefreshHierarchyActivity(bool parentActive);

  Scene* scene_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's answers by type, forgotten when a component is added.
  struct Found {
    const std::type_info* type = nullptr;
    void* component = nullptr;
  };
  mutable std::vector<Found> found_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

}  // namespace engine
