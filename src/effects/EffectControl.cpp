/*
 * Builds the shared movement, scale, fade and shake routines on top of engine::Tween. The
 * functions that return a tween directly read their start value at the call and capture it by
 * value, because their own frame is gone while the tween runs. Those that co_await keep their
 * locals alive and may capture them by reference. In both cases the object passed in must outlive
 * the routine.
 */
#include "effects/EffectControl.h"

#include <cmath>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Ui.h"

using engine::lerp;
using engine::NextFrame;
using engine::Point2;
using engine::Point3;
using engine::Routine;

namespace {

void Call(const EffectControl::Callback0& fn) {
  if (!fn.empty()) {
    fn.Invoke();
  }
}

}  // namespace

Routine EffectControl::MoveLocal(engine::SceneObject& obj, Point3 to, float duration,
                                 Callback0 fn) {
  // `tr` is a reference, so capturing it by reference binds to the Transform itself, and the
  // lambdas stay valid after this function returns.
  engine::Transform& tr = obj.transform();
  const Point3 from = tr.localPosition();
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [&tr, from, to](float t) { tr.setLocalPosition(lerp(from, to, t)); },
      [&tr, to, fn = std::move(fn)] {
        // The final position is written before the callback runs, so the callback sees the object
        // at its target.
        tr.setLocalPosition(to);
        Call(fn);
      },
      [&obj] { return obj.activeSelf(); });
}

Routine EffectControl::MoveLocalWaiter(engine::SceneObject& obj, Point3 to, float duration,
                                       float time) {
  co_await engine::WaitSeconds{time};
  engine::Transform& tr = obj.transform();
  // Read after the wait, so the move starts from wherever the object stands by then.
  const Point3 from = tr.localPosition();
  // Across the board only: the height stays the tile's own.
  const auto setAcross = [&tr](Point3 p) { tr.setLocalPosition({p.x, tr.localPosition().y, p.z}); };
  co_await engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [&](float t) { setAcross(lerp(from, to, t)); }, [&] { setAcross(to); });
}

Routine EffectControl::Move(engine::SceneObject& obj, Point3 to, float duration, Callback0 fn) {
  engine::Transform& tr = obj.transform();
  const Point3 from = tr.position();
  // No stop condition is passed here, unlike in MoveLocal, so switching `obj` off is not checked
  // by the tween.
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [&tr, from, to](float t) { tr.setPosition(lerp(from, to, t)); },
      [&tr, to, fn = std::move(fn)] {
        tr.setPosition(to);
        Call(fn);
      });
}

Routine EffectControl::MoveAnchor(engine::Transform& rec, Point2 to, float duration, Callback0 fn) {
  const Point2 from = rec.anchoredPosition();
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite},
      [&rec, from, to](float t) { rec.setAnchoredPosition(lerp(from, to, t)); },
      [fn = std::move(fn)] { Call(fn); });
}

Routine EffectControl::Scale(engine::Transform& trans, Point3 to, float duration, Callback0 fn) {
  const Point3 from = trans.localScale();
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite},
      [&trans, from, to](float t) {
        // The share is capped because the curve falls again past 1: at 1.1 it would give 0.9992.
        trans.setLocalScale(lerp(from, to, quartEaseInOut(t < 1.0F ? t : 1.0F)));
      },
      [fn = std::move(fn)] { Call(fn); });
}

Routine EffectControl::FadeOut(engine::Image& image, float duration, Callback0 fn) {
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite},
      [&image](float t) { image.color.a = lerp(1.0F, 0.0F, t); },
      [fn = std::move(fn)] { Call(fn); });
}

Routine EffectControl::DeActive(engine::SceneObject& obj, float duration, Callback0 fn) {
  co_await engine::WaitSeconds{duration};
  // When `obj` carries the routine, this stops it; the rest of this step still runs.
  obj.SetActive(false);
  // Called last, so the callback finds `obj` already switched off.
  Call(fn);
}

Routine EffectControl::StartShakeGO(engine::SceneObject& obj, float shakeRange, float duration) {
  engine::Transform& tr = obj.transform();
  // Each jitter is added to this saved position, not to the previous one, so the shake cannot
  // drift, and the end step can restore the exact place.
  const Point3 originalPos = tr.position();
  co_await engine::Tween(
      {duration, engine::TweenClock::Unscaled, engine::TweenOrder::AdvanceThenWrite,
       engine::TweenEnd::Before},
      [&](float /*t*/) {
        // Each axis is drawn separately, so the offset fills a cube: a range of 0.1 can move the
        // object by up to about 0.17 along the diagonal.
        const float x = RandomShakeRange(shakeRange);
        const float y = RandomShakeRange(shakeRange);
        const float z = RandomShakeRange(shakeRange);
        tr.setPosition(originalPos + Point3{x, y, z});
      },
      [&] { tr.setPosition(originalPos); });
}

Routine EffectControl::MoveLocalSpecial(engine::SceneObject& obj, Point3 to, float duration) {
  engine::Transform& tr = obj.transform();
  const float from = tr.localPosition().y;
  // x and z are read afresh at each write, so this can run alongside MoveLocalWaiter, which writes
  // x and z and keeps y. The lambda is copied into the tween's steps because it is a local of this
  // function.
  const auto setY = [&tr](float y) {
    const Point3 now = tr.localPosition();
    tr.setLocalPosition({now.x, y, now.z});
  };
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance},
      [setY, from, to](float t) { setY(lerp(from, to.y, t)); }, [setY, to] { setY(to.y); });
}

Routine EffectControl::RotateLocalZ(engine::SceneObject& obj, Point3 to, float duration) {
  engine::Transform& tr = obj.transform();
  // Angles are interpolated as they stand: going from 350 to 10 turns back through 340 degrees
  // instead of forward through 20.
  const Point3 from = tr.localEulerAngles();
  return engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite},
      [&tr, from, to](float t) { tr.setLocalEulerAngles(lerp(from, to, t)); },
      [&tr, to] { tr.setLocalEulerAngles(to); });
}

Routine EffectControl::WaitForRealSeconds(float time) {
  const double start = engine::time().realtimeSinceStartup();
  // A zero or negative time normally ends the wait without giving up a frame.
  while (engine::time().realtimeSinceStartup() < start + static_cast<double>(time)) {
    co_await NextFrame{};
  }
}

float EffectControl::RandomShakeRange(float range) {
  // Makes a negative range usable by keeping the lower bound below the upper one.
  const float r = std::fabs(range);
  return engine::random().Range(-r, r);
}

float EffectControl::quartEaseInOut(float time) {
  // Doubling the time splits the curve at 0.5, where both halves meet at 0.5. For example, 0.25
  // gives 0.03125 and 0.75 gives 0.96875, mirror images of each other.
  const float u = 2.0F * time;
  if (u < 1.0F) {
    return 0.5F * u * u * u * u;
  }
  const float w = u - 2.0F;
  return -0.5F * (w * w * w * w - 2.0F);
}

engine::Routine EffectControl::TapZoom(engine::Transform& trans, engine::Point3 from,
                                       engine::Point3 to, float duration) {
  // Writing before advancing means the first step puts the scale at `from`, whatever it was
  // before.
  return engine::Tween(
      {duration, engine::TweenClock::Unscaled, engine::TweenOrder::WriteThenAdvance,
       engine::TweenEnd::Before},
      [&trans, from, to](float t) { trans.setLocalScale(engine::lerp(from, to, t)); });
}
