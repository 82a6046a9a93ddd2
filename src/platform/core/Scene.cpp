/*
 * Creates the scene's objects and decides when the hooks of their components run. BuildHooks gives
 * each component a creation number, which is its index in both ordered_ and steps_; these grow
 * together and nothing here removes from them. NotifyActivity spreads activity changes down the
 * tree, ComponentLive records them as bits and queues components for a first frame, and the
 * per-frame passes read those bits. Hooks may create or switch components while a pass runs, so
 * the loops use indices and fix or reread their bounds on purpose.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene() {
  // Room to start with, not limits: the vectors still grow beyond these sizes.
  objects_.reserve(1024);
  ordered_.reserve(4096);
  steps_.reserve(4096);
  firstFrameDue_.reserve(1024);
  firstFrameLater_.reserve(256);
}

Scene::~Scene() {
  // Routine frames refer to components: they go first.
  scheduler_.Clear();
}

SceneObject& Scene::CreateObject(std::string_view name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::string(name)));
  // The object is held by pointer, so this reference survives later growth of objects_.
  SceneObject& obj = *objects_.back();
  if (parent != nullptr) {
    obj.transform_.parent_ = parent;
    parent->children_.push_back(&obj.transform_);
    // A child made under an inactive parent starts inactive, and BuildHooks then creates its
    // components without enabling them.
    obj.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    roots_.push_back(&obj.transform_);
  }
  return obj;
}

SceneObject& Scene::CreateUiObject(std::string_view name, Transform* parent) {
  SceneObject& obj = CreateObject(name, parent);
  obj.transform().MakeUi();
  return obj;
}

void Scene::FinishBuild(SceneObject& root) { BuildHooks(root); }

void Scene::BuildHooks(SceneObject& obj) {
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->created_) {
      continue;
    }
    // Set before the hook, so a nested FinishBuild from OnCreated does not create the component
    // twice. The number and its steps_ entry must exist by then too, since ComponentLive and
    // StopSteps index by order_.
    c->created_ = true;
    c->order_ = static_cast<std::uint32_t>(ordered_.size());
    ordered_.push_back(c);
    steps_.push_back(0);
    c->OnCreated();
    // Tested after OnCreated, which may have disabled the component, switched the object off or
    // already led to its enable hook.
    if (c->enabled_ && obj.activeInHierarchy_ && !c->enableNotified_) {
      c->SetNotified(true);
      c->OnEnabled();
    }
  }
  for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i) {
    BuildHooks(obj.transform_.children_[i]->gameObject());
  }
}

SceneObject& Scene::Instantiate(const Template& tmpl, Transform* parent) {
  SceneObject& root = tmpl.Build(*this);
  if (parent != nullptr) {
    // Attached before the hooks run, so OnCreated already finds the copy under its parent.
    root.transform().SetParent(parent, true);
  }
  FinishBuild(root);
  return root;
}

void Scene::NotifyActivity(SceneObject& obj, bool nowActive) {
  // No change here means none below, so the whole subtree is skipped.
  if (obj.activeInHierarchy_ == nowActive) {
    return;
  }
  obj.activeInHierarchy_ = nowActive;
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (!nowActive) {
      // Comes before the skip below, so routines stop even for components that are disabled or not
      // yet created.
      scheduler_.StopAll(c);
    }
    if (!c->created_ || !c->enabled_) {
      continue;
    }
    if (nowActive && !c->enableNotified_) {
      c->SetNotified(true);
      c->OnEnabled();
    } else if (!nowActive && c->enableNotified_) {
      c->SetNotified(false);
      c->OnDisabled();
    }
  }
  for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i) {
    SceneObject& child = obj.transform_.children_[i]->gameObject();
    // A child switched off itself stays inactive when its parent wakes, and the early return then
    // leaves its subtree alone.
    NotifyActivity(child, nowActive && child.activeSelf_);
  }
}

void Scene::RegisterTapName(std::string name, SceneObject& obj) {
  tapNames_.emplace_back(std::move(name), &obj);
}

// Searches in order of registration, so the first of two equal names wins; an unknown name gives
// nullptr.
SceneObject* Scene::FindByTapName(std::string_view name) const {
  for (const auto& [n, obj] : tapNames_) {
    if (n == name) {
      return obj;
    }
  }
  return nullptr;
}

namespace {
SceneObject* FindBelow(Transform& t, std::string_view name) {
  if (t.gameObject().name() == name) {
    return &t.gameObject();
  }
  for (Transform* c : t.children()) {
    if (SceneObject* found = FindBelow(*c, name)) {
      return found;
    }
  }
  return nullptr;
}
}  // namespace

SceneObject* Scene::Find(std::string_view name) const {
  for (Transform* r : roots_) {
    if (SceneObject* found = FindBelow(*r, name)) {
      return found;
    }
  }
  return nullptr;
}

void Scene::ComponentLive(Component& c, bool live) {
  std::uint8_t& steps = steps_[c.order_];
  steps = live ? steps | kLive : steps & static_cast<std::uint8_t>(~kLive);
  // The due flag keeps a component in the heap at most once, however often it is switched. One
  // that stops being live stays queued, and RunFirstFrames drops it.
  if (live && !c.firstFrameDone_ && !c.firstFrameDue_) {
    c.firstFrameDue_ = true;
    firstFrameDue_.push_back(&c);
    std::push_heap(firstFrameDue_.begin(), firstFrameDue_.end(), CreatedLater);
  }
}

void Scene::StopSteps(Component& c) { steps_[c.order_] |= kStepless; }

void Scene::RunFirstFrames() {
  // One pass over the components waiting for their first frame, in creation order, as if
  // each were looked at in turn: one that comes to be due once the pass has gone by it waits
  // for the next; one made or woken ahead of it by a first frame gets its own in this pass.
  bool passed = false;
  std::uint32_t reached = 0;
  while (!firstFrameDue_.empty()) {
    std::pop_heap(firstFrameDue_.begin(), firstFrameDue_.end(), CreatedLater);
    Component* c = firstFrameDue_.back();
    firstFrameDue_.pop_back();
    // If number 7 wakes 3 and 9 in its first frame, 9 still runs in this pass while 3 is set
    // aside. Its due flag stays set, so it is not queued again meanwhile.
    if (passed && c->order_ < reached) {
      firstFrameLater_.push_back(c);
      continue;
    }
    passed = true;
    reached = c->order_;
    // Cleared even when the component turns out inactive, so that becoming live again can queue it
    // anew.
    c->firstFrameDue_ = false;
    if (c->isActiveAndEnabled() && !c->firstFrameDone_) {
      c->firstFrameDone_ = true;
      steps_[c->order_] |= kFirstDone;
      c->OnFirstFrame();
    }
  }
  for (Component* c : firstFrameLater_) {
    firstFrameDue_.push_back(c);
    std::push_heap(firstFrameDue_.begin(), firstFrameDue_.end(), CreatedLater);
  }
  firstFrameLater_.clear();
}

void Scene::RunFrameSteps() {
  // Components made by a frame step take their first step next frame.
  const std::size_t count = steps_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Bits 1 + 2 = 3 run; 1 alone still waits for its first frame, and 7 has nothing to do. They
    // are read at each component's turn, so one switched off by an earlier step is passed over.
    if ((steps_[i] & (kLive | kFirstDone | kStepless)) == (kLive | kFirstDone)) {
      ordered_[i]->OnFrame();
    }
  }
}

void Scene::NotifyAppPause() {
  // Fixed beforehand, so components created by these hooks are not told of the pause.
  const std::size_t count = ordered_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = ordered_[i];
    if (c->isActiveAndEnabled()) {
      c->OnAppPause();
    }
  }
}

// The standard heap keeps its greatest element on top, so the comparison is reversed to bring up
// the smallest order_.
bool Scene::CreatedLater(const Component* a, const Component* b) { return a->order_ > b->order_; }

}  // namespace engine
