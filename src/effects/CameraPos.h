#pragma once
// Places a pitched-down camera so that its view axis meets the ground plane y = 0 at
// (-moveX, 0, moveZ), keeping its height.
#include "platform/core/Component.h"

class CameraPos : public engine::Component {
 public:
  float moveX = 0.0F;
  float moveZ = 0.0F;

  void OnCreated() override;
};
