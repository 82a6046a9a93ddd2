#pragma once
// A repeated wobble about the screen's normal: after `preDelay`, swing 0 -> fromAngle ->
// toAngle -> 0 over `duration`, rest `delay`, again and again.
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

class UIShaker : public engine::Component {
 public:
  float preDelay = 0.0F;   // seconds
  float duration = 0.0F;   // seconds of the three swings together
  float delay = 0.0F;      // seconds of rest after each round
  float fromAngle = 0.0F;  // degrees
  float toAngle = 0.0F;    // degrees
  float preDelayOrigin = 0.0F;
  float durationOrigin = 0.0F;
  float delayOrigin = 0.0F;
  float fromAngleOrigin = 0.0F;
  float toAngleOrigin = 0.0F;
  bool running = true;

  void OnEnabled() override;
  void OnFirstFrame() override;

  void Pause() { running = false; }
  void Resume() { running = true; }
  // Restores the saved settings (only when a rest was saved) and lets it swing again.
  void Reset();
  // Swings back to back from the next round on, with new angles and duration.
  void ShakeVibrate(float newDuration, float newFromAngle, float newToAngle);

  engine::Routine StartRotate();

 private:
  engine::Routine Swing(float from, float to, float time);
  void SetAngle(float degrees);
};
