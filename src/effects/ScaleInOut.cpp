#include "effects/ScaleInOut.h"

#include "effects/EffectControl.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

using engine::lerp;
using engine::NextFrame;
using engine::Point3;

void ScaleInOut::StartAnim() { StartCoroutine(StartScaleInOut()); }

void ScaleInOut::SetActive(bool isActive) { gameObject().SetActive(isActive); }

bool ScaleInOut::iSActive() const { return gameObject().activeSelf(); }

engine::Routine ScaleInOut::StartScaleInOut() {
  constexpr Point3 kOne{1.0F, 1.0F, 1.0F};
  for (;;) {
    float timer = 0.0F;
    while (timer <= duration) {
      timer += engine::time().deltaTime();
      transform().setLocalScale(lerp(kOne, to, EffectControl::Progress(timer, duration)));
      co_await NextFrame{};
    }
    co_await NextFrame{};
    timer = 0.0F;
    while (timer <= duration) {
      timer += engine::time().deltaTime();
      transform().setLocalScale(lerp(to, kOne, EffectControl::Progress(timer, duration)));
      co_await NextFrame{};
    }
  }
}
