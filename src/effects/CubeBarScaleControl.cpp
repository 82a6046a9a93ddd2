#include "effects/CubeBarScaleControl.h"

#include "effects/EffectControl.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

using engine::lerp;
using engine::Point3;

void CubeBarScaleControl::StartRun() { myIE = StartCoroutine(MoveScaleLocal()); }

engine::Routine CubeBarScaleControl::MoveScaleLocal() {
  running = true;
  isSet = false;
  float elapsed = 0.0F;
  const Point3 from = transform().localPosition();
  const Point3 to = from + Point3{0.0F, 1.0F, 0.0F} * toZ;
  const Point3 fromScale = transform().localScale();
  const Point3 toScale{0.0F, 0.0F, 0.0F};
  while (elapsed <= duration) {
    const float k = EffectControl::Progress(elapsed, duration);
    transform().setLocalPosition(lerp(from, to, k));
    transform().setLocalScale(lerp(fromScale, toScale, k));
    elapsed += engine::time().deltaTime();
    co_await engine::NextFrame{};
  }
  transform().setLocalScale(toScale);
  running = false;
  isSet = true;
}
