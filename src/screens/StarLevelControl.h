#pragma once
// One star slot of a level cell: the slot is this component's object, the filled star a
// picture inside it.
#include "platform/core/Component.h"

namespace engine {
class SceneObject;
}

class StarLevelControl : public engine::Component {
 public:
  engine::SceneObject* starObj = nullptr;  // scene

  // The whole slot.
  void SetActiveObj(bool isActive);
  // The filled star; showing it also shows the slot.
  void SetActive(bool isActive);
};
