#pragma once
// Pins the timer bar `moveIn` world units right of the left edge of the camera's view.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class TimerBarPos : public engine::Component {
 public:
  float moveIn = 0.5F;            // scene
  engine::Camera* cam = nullptr;  // scene: the orthographic game camera

  void OnCreated() override { SetPos(); }
  void SetPos();
};
