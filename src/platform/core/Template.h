#pragma once
// A template object: a recipe that builds a fresh object tree and sets every field, including
// references inside the copy. Scene::Instantiate runs the recipe, then the creation hooks.
#include <functional>
#include <utility>

namespace engine {

class Scene;
class SceneObject;

class Template {
 public:
  using Recipe = std::function<SceneObject&(Scene&)>;
  Template() = default;
  explicit Template(Recipe recipe) : recipe_(std::move(recipe)) {}
  [[nodiscard]] bool valid() const { return static_cast<bool>(recipe_); }
  SceneObject& Build(Scene& scene) const { return recipe_(scene); }

 private:
  Recipe recipe_;
};

}  // namespace engine
