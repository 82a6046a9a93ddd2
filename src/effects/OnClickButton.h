#pragma once
// A button on a scene object: grows while the pointer is over it, shrinks back when the pointer
// leaves, and bounces on release, calling ClickedButton() first.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

class OnClickButton : public engine::Component {
 public:
  float scaleZoom = 1.2F;      // grown scale as a factor of the resting scale
  float distanceScale = 0.0F;  // toScale.x - fromScale.x, set on the first frame
  float timeZoomOut = 0.1F;    // seconds of a full grow
  float timeZoomIn = 0.2F;     // seconds of a full shrink
  engine::Point3 fromScale{1.0F, 1.0F, 1.0F};
  engine::Point3 toScale{1.0F, 1.0F, 1.0F};
  bool onPos = false;    // the pointer is on the button
  bool running = false;  // a release bounce is playing

  OnClickButton();

  void OnFirstFrame() override;
  void OnDisabled() override;
  void OnPointerEnter() override;
  void OnPress() override;
  void OnPointerLeave() override;
  void OnFrame() override;

  // The button's action, called at release.
  virtual void ClickedButton() = 0;

  engine::Routine ButtonClickZoomOut();
  engine::Routine ButtonClickZoomIn();
  engine::Routine ButtonClickEnd();

 private:
  // Time into a grow or shrink that matches the current scale, so it resumes from there.
  [[nodiscard]] float GrowTimeNow() const;
  [[nodiscard]] float ShrinkTimeNow() const;
};
