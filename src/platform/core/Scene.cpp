#include "platform/core/Scene.h"

namespace engine {

Scene::Scene() {
  objects_.reserve(1024);
  ordered_.reserve(2048);
  awaitingFirstFrame_.reserve(2048);
}

Scene::~Scene() {
  // Routine frames refer to components: they go first.
  scheduler_.Clear();
}

SceneObject& Scene::CreateObject(std::string_view name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::string(name)));
  SceneObject& obj = *objects_.back();
  if (parent != nullptr) {
    obj.transform_.parent_ = parent;
    parent->children_.push_back(&obj.transform_);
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
    c->created_ = true;
    ordered_.push_back(c);
    awaitingFirstFrame_.push_back(c);
    c->OnCreated();
    if (c->enabled_ && obj.activeInHierarchy_ && !c->enableNotified_) {
      c->enableNotified_ = true;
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
    root.transform().SetParent(parent, true);
  }
  FinishBuild(root);
  return root;
}

void Scene::NotifyActivity(SceneObject& obj, bool nowActive) {
  if (obj.activeInHierarchy_ == nowActive) {
    return;
  }
  obj.activeInHierarchy_ = nowActive;
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (!nowActive) {
      scheduler_.StopAll(c);
    }
    if (!c->created_ || !c->enabled_) {
      continue;
    }
    if (nowActive && !c->enableNotified_) {
      c->enableNotified_ = true;
      c->OnEnabled();
    } else if (!nowActive && c->enableNotified_) {
      c->enableNotified_ = false;
      c->OnDisabled();
    }
  }
  for (std::size_t i = 0; i < obj.transform_.children_.size(); ++i) {
    SceneObject& child = obj.transform_.children_[i]->gameObject();
    NotifyActivity(child, nowActive && child.activeSelf_);
  }
}

void Scene::RegisterTapName(std::string name, SceneObject& obj) {
  tapNames_.emplace_back(std::move(name), &obj);
}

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

void Scene::RunFirstFrames() {
  // Only components still waiting are looked at; those made by a first frame wait at the end
  // and get theirs in this pass too.
  std::size_t waiting = 0;
  for (std::size_t i = 0; i < awaitingFirstFrame_.size(); ++i) {
    Component* c = awaitingFirstFrame_[i];
    if (c->isActiveAndEnabled()) {
      c->firstFrameDone_ = true;
      c->OnFirstFrame();
    } else {
      awaitingFirstFrame_[waiting++] = c;
    }
  }
  awaitingFirstFrame_.resize(waiting);
}

void Scene::RunFrameSteps() {
  const std::size_t count = ordered_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = ordered_[i];
    if (c->firstFrameDone_ && c->isActiveAndEnabled()) {
      c->OnFrame();
    }
  }
}

void Scene::NotifyAppPause() {
  const std::size_t count = ordered_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = ordered_[i];
    if (c->isActiveAndEnabled()) {
      c->OnAppPause();
    }
  }
}

}  // namespace engine
