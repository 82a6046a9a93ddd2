#pragma once
// An endless spin about the object's own y axis.
#include "platform/core/Component.h"

class RotateY : public engine::Component {
 public:
  float speed = 0.0F;         // degrees per second
  bool randomDirect = false;  // pick the direction at random when enabled
  int rotateRight = 1;        // 1 or -1

  void OnEnabled() override;
  void OnFrame() override;
};
