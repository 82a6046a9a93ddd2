#pragma once
// An on-screen button: a tap bounces it, runs its actions and plays the click cue; further taps
// are ignored until the bounce and a short rest are over.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Ui.h"

class OnClickCanvasButton : public engine::Component {
 public:
  engine::ActionList onClick;  // scene: the actions bound to the button
  engine::Point3 scaleZoom{1.5F, 1.5F, 1.5F};
  float timeZoomOut = 0.1F;
  float timeZoomIn = 0.2F;
  bool running = false;

  static constexpr float kRestAfterBounce = 0.3F;  // scaled seconds

  void OnEnabled() override;
  [[nodiscard]] bool TakesTaps() const override { return true; }
  void OnTap() override;

  engine::Routine ButtonClick();
};
