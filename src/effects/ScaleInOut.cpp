/*
 * StartAnim launches a coroutine that alternates two tweens, from scale 1 to the far scale and
 * back, with no exit of its own. Both halves share one timing.
 */
#include "effects/ScaleInOut.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"

using engine::lerp;
using engine::NextFrame;
using engine::Point3;

void ScaleInOut::StartAnim() { StartCoroutine(StartScaleInOut()); }

void ScaleInOut::SetActive(bool isActive) { gameObject().SetActive(isActive); }

bool ScaleInOut::iSActive() const { return gameObject().activeSelf(); }

namespace {
constexpr Point3 kOne{1.0F, 1.0F, 1.0F};
}  // namespace

engine::Routine ScaleInOut::StartScaleInOut() {
  // The duration covers one half, so 0.5 makes a full pulse of about a second plus the held frame.
  const engine::TweenTiming half{duration, engine::TweenClock::Scaled,
                                 engine::TweenOrder::AdvanceThenWrite};
  // Breathes out and in for as long as it is shown, holding one frame at the largest.
  for (;;) {
    co_await engine::Tween(half, [this](float t) { transform().setLocalScale(lerp(kOne, to, t)); });
    co_await NextFrame{};
    co_await engine::Tween(half, [this](float t) { transform().setLocalScale(lerp(to, kOne, t)); });
  }
}
