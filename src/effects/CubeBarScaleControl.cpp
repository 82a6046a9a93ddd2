#include "effects/CubeBarScaleControl.h"

#include "effects/EffectControl.h"
#include "effects/Tween.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

using engine::lerp;
using engine::Point3;

void CubeBarScaleControl::StartRun() { myIE = StartCoroutine(MoveScaleLocal()); }

engine::Routine CubeBarScaleControl::MoveScaleLocal() {
  running = true;
  isSet = false;
  const Point3 from = transform().localPosition();
  const Point3 to = from + Point3{0.0F, 1.0F, 0.0F} * toZ;
  const Point3 fromScale = transform().localScale();
  const Point3 toScale{0.0F, 0.0F, 0.0F};
  return Tween(
      {duration, TweenClock::Scaled, TweenOrder::WriteThenAdvance},
      [this, from, to, fromScale, toScale](float k) {
        transform().setLocalPosition(lerp(from, to, k));
        transform().setLocalScale(lerp(fromScale, toScale, k));
      },
      [this, toScale] {
        transform().setLocalScale(toScale);
        running = false;
        isSet = true;
      });
}
