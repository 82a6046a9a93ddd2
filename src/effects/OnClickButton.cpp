/*
 * Turns pointer events into scale animations, with at most one of the three routines meant to
 * write the scale at a time. Entering and leaving start a grow or shrink from the current scale. A
 * release while onPos is set runs the action and then the full bounce, and `running` keeps hover
 * changes and further releases from interrupting it.
 */
#include "effects/OnClickButton.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"

using engine::lerp;
using engine::Routine;

OnClickButton::OnClickButton() {
  // These names must match the strings passed to StartCoroutine below.
  RegisterRoutine("ButtonClickZoomOut", [this] { return ButtonClickZoomOut(); });
  RegisterRoutine("ButtonClickZoomIn", [this] { return ButtonClickZoomIn(); });
  RegisterRoutine("ButtonClickEnd", [this] { return ButtonClickEnd(); });
}

void OnClickButton::OnFirstFrame() {
  // The resting scale is taken once here, so the animations overwrite any scale set on the object
  // later.
  fromScale = transform().localScale();
  toScale = fromScale * scaleZoom;
  distanceScale = toScale.x - fromScale.x;
}

// Switching the object off cuts a bounce short: without this the button would stay "running"
// and ignore every later release.
void OnClickButton::OnDisabled() {
  running = false;
  onPos = false;
}

void OnClickButton::OnPointerEnter() {
  onPos = true;
  if (!running) {
    // Stops a shrink still in progress, which would otherwise write the scale against the grow.
    StopAllCoroutines();
    StartCoroutine("ButtonClickZoomOut");
  }
}

// A release clears onPos, so a second click without leaving the button needs the press to set it
// again.
void OnClickButton::OnPress() { onPos = true; }

void OnClickButton::OnPointerLeave() {
  // During a bounce only the flag changes, since the bounce shrinks the button back anyway.
  onPos = false;
  if (!running) {
    StopAllCoroutines();
    StartCoroutine("ButtonClickZoomIn");
  }
}

void OnClickButton::OnFrame() {
  if (engine::input().primaryReleasedThisFrame() && onPos && !running) {
    onPos = false;
    // The action runs before the bounce starts, while `running` is still false.
    ClickedButton();
    StopAllCoroutines();
    StartCoroutine("ButtonClickEnd");
  }
}

float OnClickButton::GrowTimeNow() const {
  // The distance is zero when scaleZoom is 1 or the first frame has not come yet; returning 0
  // avoids dividing by it.
  if (distanceScale == 0.0F) {
    return 0.0F;
  }
  // With scales 1 to 1.2 and a 0.1 s grow, a current scale of 1.1 gives 0.05 s, half way in. The x
  // axis is enough because all axes share one factor.
  return timeZoomOut * (transform().localScale().x - fromScale.x) / distanceScale;
}

float OnClickButton::ShrinkTimeNow() const {
  if (distanceScale == 0.0F) {
    return 0.0F;
  }
  return timeZoomIn * (toScale.x - transform().localScale().x) / distanceScale;
}

namespace {
// A bounce phase, counted in `elapsed` so it can start part way (from the scale the button
// already has).
engine::TweenTiming Phase(float duration, float* elapsed) {
  return {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance,
          engine::TweenEnd::Before, elapsed};
}
}  // namespace

Routine OnClickButton::ButtonClickZoomOut() {
  float currentTime = GrowTimeNow();
  // The tween counts in the local currentTime through a pointer, so it is awaited here to keep
  // that variable alive.
  co_await engine::Tween(Phase(timeZoomOut, &currentTime), [this](float t) {
    transform().setLocalScale(lerp(fromScale, toScale, t));
  });
}

Routine OnClickButton::ButtonClickZoomIn() {
  float currentTime = ShrinkTimeNow();
  co_await engine::Tween(Phase(timeZoomIn, &currentTime), [this](float t) {
    transform().setLocalScale(lerp(toScale, fromScale, t));
  });
}

Routine OnClickButton::ButtonClickEnd() {
  running = true;
  float currentTime = GrowTimeNow();
  co_await engine::Tween(Phase(timeZoomOut, &currentTime), [this](float t) {
    transform().setLocalScale(lerp(fromScale, toScale, t));
  });
  // The shrink follows a finished grow, so it starts from its beginning rather than from a matched
  // time.
  currentTime = 0.0F;
  co_await engine::Tween(Phase(timeZoomIn, &currentTime), [this](float t) {
    transform().setLocalScale(lerp(toScale, fromScale, t));
  });
  // From here on, hover and release are answered again.
  running = false;
}
