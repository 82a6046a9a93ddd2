/*
 * One endless coroutine, started on enable, reads the public settings as it goes, so changes to
 * them take effect without a restart. The settings found on the first frame are kept as originals,
 * which Reset copies back after ShakeVibrate has replaced them.
 */
#include "effects/UIShaker.h"

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"

void UIShaker::OnEnabled() {
  // An interrupted swing may have left the object tilted.
  SetAngle(0.0F);
  // Only one wobble at a time, also when the component itself is switched off and on again
  // (that does not stop its routines).
  StopAllCoroutines();
  StartCoroutine(StartRotate());
}

void UIShaker::OnFirstFrame() {
  if (duration != 0.0F) {
    preDelayOrigin = preDelay;
    durationOrigin = duration;
    delayOrigin = delay;
    fromAngleOrigin = fromAngle;
    toAngleOrigin = toAngle;
  }
}

void UIShaker::Reset() {
  if (delayOrigin != 0.0F) {
    delay = delayOrigin;
    preDelay = preDelayOrigin;
    duration = durationOrigin;
    fromAngle = fromAngleOrigin;
    toAngle = toAngleOrigin;
    running = true;
  }
}

void UIShaker::ShakeVibrate(float newDuration, float newFromAngle, float newToAngle) {
  delay = 0.0F;
  duration = newDuration;
  fromAngle = newFromAngle;
  toAngle = newToAngle;
}

void UIShaker::SetAngle(float degrees) { transform().setLocalEulerAngles({0.0F, 0.0F, degrees}); }

engine::Routine UIShaker::Swing(float from, float to, float time) {
  // The lambda is still in use after this function has returned, so it holds copies of the two
  // angles.
  return engine::Tween({time, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite},
                       [this, from, to](float t) { SetAngle(engine::lerp(from, to, t)); });
}

engine::Routine UIShaker::StartRotate() {
  if (preDelay > 0.0F) {
    co_await engine::WaitSeconds{preDelay};
  }
  for (;;) {
    // Checked once per round: a pause lets the round in progress finish, and the loop keeps
    // waiting and looking again.
    if (running) {
      // Quarter, half, quarter: a duration of 0.4 gives swings of 0.1, 0.2 and 0.1 seconds, each
      // starting at the angle where the last one ended.
      co_await Swing(0.0F, fromAngle, duration * 0.25F);
      co_await Swing(fromAngle, toAngle, duration * 0.5F);
      co_await Swing(toAngle, 0.0F, duration * 0.25F);
    }
    co_await engine::WaitSeconds{delay};
  }
}
