#pragma once
// One star of the win panel: grows from nothing when shown.
#include "platform/core/Component.h"

namespace engine {
class SceneObject;
}

class StarControl : public engine::Component {
 public:
  engine::SceneObject* starObj = nullptr;  // scene: the star picture

  static constexpr float kGrowSeconds = 0.8F;

  void SetActive(bool isActive);
  void ScaleIn();
};
