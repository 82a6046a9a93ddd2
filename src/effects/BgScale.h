#pragma once
// Stretches the background so that a unit-sized picture covers the camera's view.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class BgScale : public engine::Component {
 public:
  engine::Camera* camera = nullptr;  // scene: the main camera (the scene's one when unset)

  void OnFirstFrame() override;
};
