#pragma once
// Owns every scene object, runs the creation, enable, first-frame and per-frame hooks in scene
// order, and owns the routine scheduler.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/routines/Scheduler.h"

namespace engine {

class Camera;
class BoxCollider;
class Canvas;
class MeshRenderer;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active object under `parent` (nullptr: a root). Its hooks run at FinishBuild.
  SceneObject& CreateObject(std::string_view name, Transform* parent = nullptr);
  // Same, as an interface element (with an anchored rectangle).
  SceneObject& CreateUiObject(std::string_view name, Transform* parent);
  // Runs the creation hook of every component of the tree not yet created, in tree order,
  // each followed by its enable hook when it is enabled and active in the hierarchy.
  void FinishBuild(SceneObject& root);
  // A copy of a template: the recipe, then the creation hooks.
  SceneObject& Instantiate(const Template& tmpl, Transform* parent = nullptr);

  [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
  [[nodiscard]] const std::vector<Transform*>& roots() const { return roots_; }
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& objects() const {
    return objects_;
  }
  [[nodiscard]] Camera* mainCamera() const { return mainCamera_; }
  void setMainCamera(Camera* cam) { mainCamera_ = cam; }

  // Names under which scripts and tests reach interface elements ("PANEL/HANDLER").
  void RegisterTapName(std::string name, SceneObject& obj);
  [[nodiscard]] SceneObject* FindByTapName(std::string_view name) const;
  [[nodiscard]] const std::vector<std::pair<std::string, SceneObject*>>& tapNames() const {
    return tapNames_;
  }
  // First object with this name, depth-first from the roots.
  [[nodiscard]] SceneObject* Find(std::string_view name) const;

  // Engine components register themselves when created.
  std::vector<BoxCollider*> colliders;
  std::vector<Canvas*> canvases;
  std::vector<MeshRenderer*> meshRenderers;

  // Frame steps, called by the runtime.
  void RunFirstFrames();
  void RunFrameSteps();
  // The player left the game: OnAppPause of every enabled component active in the hierarchy.
  void NotifyAppPause();

 private:
  friend class Transform;
  friend class SceneObject;
  friend class Component;
  void BuildHooks(SceneObject& obj);
  void NotifyActivity(SceneObject& obj, bool nowActive);
  // A component became enabled and active in the hierarchy, or stopped being so.
  void ComponentLive(Component& c, bool live);
  // A component's frame step is the base's, which does nothing.
  void StopSteps(Component& c);
  // Heap order of the components due a first frame: the earliest created on top.
  static bool CreatedLater(const Component* a, const Component* b);

  // What the frame steps need of a component, by creation order: scanned without reaching
  // into every component, most of which lie inactive or step nothing.
  static constexpr std::uint8_t kLive = 1;       // enabled and active in the hierarchy
  static constexpr std::uint8_t kFirstDone = 2;  // had its first frame
  static constexpr std::uint8_t kStepless = 4;   // its frame step does nothing

  Scheduler scheduler_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> ordered_;  // creation order
  std::vector<std::uint8_t> steps_;  // kLive, kFirstDone, kStepless of each, in that order
  // Components that became live before their first frame, as a heap, earliest created first;
  // and those a first-frame pass had gone by when they came to be due.
  std::vector<Component*> firstFrameDue_;
  std::vector<Component*> firstFrameLater_;
  std::vector<std::pair<std::string, SceneObject*>> tapNames_;
  Camera* mainCamera_ = nullptr;
};

}  // namespace engine
