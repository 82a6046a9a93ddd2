#pragma once
// Tap feedback without an action of its own: a zoom and the click cue.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

class SelectLevelClickButton : public engine::Component {
 public:
  engine::Point3 scaleZoom{1.5F, 1.5F, 1.5F};
  float timeZoomOut = 0.1F;
  float timeZoomIn = 0.2F;
  bool running = false;

  static constexpr float kRestSeconds = 0.3F;

  void OnEnabled() override;
  [[nodiscard]] bool TakesTaps() const override { return true; }
  void OnTap() override;
  engine::Routine ButtonClick();
};
