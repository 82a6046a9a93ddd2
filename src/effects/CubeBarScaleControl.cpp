/*
 * Lifts an object while shrinking it to nothing, with `running` and `isSet` telling others how far
 * it has got. StartRun keeps the routine's handle in myIE.
 */
#include "effects/CubeBarScaleControl.h"

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"

using engine::lerp;
using engine::Point3;

void CubeBarScaleControl::StartRun() { myIE = StartCoroutine(MoveScaleLocal()); }

engine::Routine CubeBarScaleControl::MoveScaleLocal() {
  // This is a plain function that returns a tween, so the flags and start values are set at the
  // call, not at the first step.
  running = true;
  isSet = false;
  const Point3 from = transform().localPosition();
  const Point3 to = from + Point3{0.0F, 1.0F, 0.0F} * toZ;
  const Point3 fromScale = transform().localScale();
  const Point3 toScale{0.0F, 0.0F, 0.0F};
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [this, from, to, fromScale, toScale](float k) {
        transform().setLocalPosition(lerp(from, to, k));
        transform().setLocalScale(lerp(fromScale, toScale, k));
      },
      [this, toScale] {
        // Pins the scale to exactly zero before isSet reports completion.
        transform().setLocalScale(toScale);
        running = false;
        isSet = true;
      });
}
