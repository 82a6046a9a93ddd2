#pragma once
// An endless pulse between scale 1 and `to`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

class ScaleInOut : public engine::Component {
 public:
  engine::Point3 to{1.0F, 1.0F, 1.0F};  // scene: the pulse's far scale
  float duration = 0.0F;                // scene: seconds of one half of a pulse

  void StartAnim();
  void SetActive(bool isActive);
  [[nodiscard]] bool iSActive() const;

  engine::Routine StartScaleInOut();
};
