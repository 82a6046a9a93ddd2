/*
 * Checks the tween, shake and wait routines by starting them on a host component and reading the
 * target after each frame. The main test crosses a table of tweens with a table of frame lengths,
 * turning each target's state into a fraction of the way so that one loop can judge them all. The
 * other tests cover pausing, targets switched off midway, tweens sharing an object and shaking. A
 * routine runs up to its first wait inside `StartCoroutine`, so step 0 is checked before any
 * further frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "effects/EffectControl.h"
#include "platform/ui/Ui.h"

namespace {

using engine::Point2;
using engine::Point3;
using engine::Routine;
using engine::SceneObject;
using Callback0 = EffectControl::Callback0;

// A writes the current value and then counts the frame, so its first value is the start. B counts
// first, so its first value is already one frame in.
enum class Order { A, B };

// One tween of the table: how to start it on a target and how far along the target is (0 on the
// start value, 1 on the target value).
struct Tween {
  const char* name;
  Order order;
  bool eased;
  bool callsBack;
  std::function<Routine(SceneObject&, float, Callback0)> make;
  std::function<float(SceneObject&)> progress;
};

// Computed here separately from `quartEaseInOut`, so the scale tween is checked against the curve
// and not against its own helper. The halves meet at 0.5: 8 x 0.5^4 = 0.5.
float Quart(float f) {
  return f < 0.5F ? 8.0F * f * f * f * f
                  : 1.0F - 8.0F * (f - 1.0F) * (f - 1.0F) * (f - 1.0F) * (f - 1.0F);
}

// Every target starts at local position (1, 2, 3), anchored position (10, 20), scale 1,
// angles 0 and an opaque image.
const std::vector<Tween>& Tweens() {
  static const std::vector<Tween> kTweens = {
      {"MoveLocal", Order::A, false, true,
       [](SceneObject& o, float d, Callback0 fn) {
         // x goes from 1 to 4, hence the division by 3 in the progress function.
         return EffectControl::MoveLocal(o, {4, -2, 9}, d, std::move(fn));
       },
       [](SceneObject& o) { return (o.transform().localPosition().x - 1.0F) / 3.0F; }},
      {"Move", Order::A, false, true,
       [](SceneObject& o, float d, Callback0 fn) {
         return EffectControl::Move(o, {4, -2, 9}, d, std::move(fn));
       },
       [](SceneObject& o) { return (o.transform().position().z - 3.0F) / 6.0F; }},
      {"MoveLocalSpecial", Order::A, false, false,
       [](SceneObject& o, float d, const Callback0& /*fn*/) {
         // Progress is read from y, going from 2 to 6. This tween takes no callback, so the one
         // offered is dropped and `callsBack` is false.
         return EffectControl::MoveLocalSpecial(o, {7, 6, 5}, d);
       },
       [](SceneObject& o) { return (o.transform().localPosition().y - 2.0F) / 4.0F; }},
      {"MoveAnchor", Order::B, false, true,
       [](SceneObject& o, float d, Callback0 fn) {
         return EffectControl::MoveAnchor(o.transform(), {40, -40}, d, std::move(fn));
       },
       [](SceneObject& o) { return (o.transform().anchoredPosition().x - 10.0F) / 30.0F; }},
      {"Scale", Order::B, true, true,
       [](SceneObject& o, float d, Callback0 fn) {
         return EffectControl::Scale(o.transform(), {3, 5, 7}, d, std::move(fn));
       },
       [](SceneObject& o) { return (o.transform().localScale().y - 1.0F) / 4.0F; }},
      {"FadeOut", Order::B, false, true,
       [](SceneObject& o, float d, Callback0 fn) {
         // Alpha falls from 1 to 0, so progress is what has been lost.
         return EffectControl::FadeOut(*o.GetComponent<engine::Image>(), d, std::move(fn));
       },
       [](SceneObject& o) { return 1.0F - o.GetComponent<engine::Image>()->color.a; }},
      {"RotateLocalZ", Order::B, false, false,
       [](SceneObject& o, float d, const Callback0& /*fn*/) {
         // The target lies beyond a full turn, and the angle must read back as 400, not wrapped to
         // 40, for progress to reach 1.
         return EffectControl::RotateLocalZ(o, {10, 20, 400}, d);
       },
       [](SceneObject& o) { return o.transform().localEulerAngles().z / 400.0F; }},
  };
  return kTweens;
}

// Fractions of the way each order shows after its first step (inside the start) and after each
// later frame, for a duration of 0.06 s.
struct Timing {
  const char* name;
  float dt;
  std::vector<float> orderA;
  std::vector<float> orderB;
};

const std::vector<Timing>& Timings() {
  // 0.06 s is 3.6 frames of 1/60 s, so each frame adds 1 / 3.6. Order B reaches 4 / 3.6 at step 3,
  // which shows as 1, and then needs one more step to end; that is why its last two entries are
  // equal. Both lists of a timing have the same length because both orders end on the same step.
  static const std::vector<Timing> kTimings = {
      {"frames of 1/60 s",
       kDt,
       {0, 1 / 3.6F, 2 / 3.6F, 3 / 3.6F, 1},
       {1 / 3.6F, 2 / 3.6F, 3 / 3.6F, 1, 1}},
      {"one frame longer than the whole tween", 1.0F, {0, 1}, {1, 1}},
  };
  return kTimings;
}

using TweenTest = EffectsTest;

TEST_F(TweenTest, EachOrderWritesItsValuesFrameByFrameAndEndsOnTheTarget) {
  constexpr float kDuration = 0.06F;
  for (const Timing& timing : Timings()) {
    for (const Tween& tween : Tweens()) {
      SCOPED_TRACE(std::string(tween.name) + ", " + timing.name);
      // A new target for each pairing, so no position, scale or alpha carries over from the tween
      // before.
      SceneObject& obj = Make(tween.name);
      obj.transform().setLocalPosition({1, 2, 3});
      obj.transform().setAnchoredPosition({10, 20});
      obj.AddComponent<engine::Image>();
      // `Make` has already finished the build once; this covers the image added since.
      scene().FinishBuild(obj);
      // The tween starts inside a frame of this length, as when a component starts it.
      Frames(1, timing.dt);

      int calls = 0;
      // The callback holds `calls` by reference. The routine has ended by the last step, before
      // `calls` goes out of scope.
      const engine::RoutineHandle h =
          host().StartCoroutine(tween.make(obj, kDuration, [&calls] { ++calls; }));
      const std::vector<float>& fractions = tween.order == Order::A ? timing.orderA : timing.orderB;
      const int endStep = static_cast<int>(fractions.size()) - 1;
      for (int step = 0; step <= endStep; ++step) {
        if (step > 0) {
          Frames(1, timing.dt);
        }
        SCOPED_TRACE("step " + std::to_string(step));
        const float expected = tween.eased ? Quart(fractions[step]) : fractions[step];
        // The end must be the target value itself, not an interpolation close to it, so the last
        // comparison allows no tolerance.
        if (expected == 1.0F) {
          EXPECT_EQ(tween.progress(obj), 1.0F);  // exactly on target
        } else {
          EXPECT_NEAR(tween.progress(obj), expected, 1e-5F);
        }
        EXPECT_EQ(host().IsRunning(h), step < endStep);
        // The callback belongs to the final step: not earlier, when B already shows 1, and not
        // twice.
        EXPECT_EQ(calls, tween.callsBack && step == endStep ? 1 : 0);
      }
    }
  }
}

TEST(QuartEaseInOut, FollowsTheQuarticCurveOnBothHalves) {
  const struct {
    float in;
    float out;
  } kCases[] = {{0, 0}, {0.25F, 0.03125F}, {0.5F, 0.5F}, {0.75F, 0.96875F}, {1, 1}};
  for (const auto& c : kCases) {
    EXPECT_FLOAT_EQ(EffectControl::quartEaseInOut(c.in), c.out) << c.in;
  }
}

// `done` is a reference held across the wait, so the caller's flag must outlive the routine.
Routine FlagAfterRealWait(float seconds, bool& done) {
  co_await EffectControl::WaitForRealSeconds(seconds);
  done = true;
}

TEST_F(TweenTest, PausedGameHoldsFrameTimeAndScaledWaitsWhileShakeAndRealTimeGoOn) {
  SceneObject& mover = Make("mover");
  SceneObject& waiter = Make("waiter");
  SceneObject& doomed = Make("doomed");
  SceneObject& shaken = Make("shaken");
  shaken.transform().setPosition({1, 2, 3});
  engine::time().setTimeScale(0.0F);
  // This frame makes the frame delta zero before the routines start; otherwise their first step
  // could count a running frame.
  Frames(1);

  int deactivated = 0;
  host().StartCoroutine(EffectControl::MoveLocal(mover, {5, 5, 5}, 0.1F, {}));
  host().StartCoroutine(EffectControl::MoveLocalWaiter(waiter, {5, 5, 5}, 0.1F, 0.02F));
  host().StartCoroutine(EffectControl::DeActive(doomed, 0.05F, [&] { ++deactivated; }));
  const engine::RoutineHandle shake =
      host().StartCoroutine(EffectControl::StartShakeGO(shaken, 0.5F, 0.06F));
  bool realWaitDone = false;
  host().StartCoroutine(FlagAfterRealWait(0.09F, realWaitDone));

  Frames(2);
  EXPECT_NE(shaken.transform().position(), (Point3{1, 2, 3}));
  Frames(3);
  EXPECT_FALSE(realWaitDone);  // 5 frames: 0.083 s
  Frames(1);
  EXPECT_TRUE(realWaitDone);  // 6 frames: 0.1 s
  EXPECT_FALSE(host().IsRunning(shake));
  EXPECT_EQ(shaken.transform().position(), (Point3{1, 2, 3}));

  // One more second of real time is ten times the longest scaled duration here, so anything still
  // moving on real time would have arrived.
  Frames(60);
  EXPECT_EQ(mover.transform().localPosition(), (Point3{}));
  EXPECT_EQ(waiter.transform().localPosition(), (Point3{}));
  EXPECT_TRUE(doomed.activeSelf());
  EXPECT_EQ(deactivated, 0);

  engine::time().setTimeScale(1.0F);
  // 20 frames are 0.33 s, enough for the longest case, the 0.02 s wait plus the 0.1 s move.
  Frames(20);
  EXPECT_EQ(mover.transform().localPosition(), (Point3{5, 5, 5}));
  // y stays 0 because `MoveLocalWaiter` moves only x and z.
  EXPECT_EQ(waiter.transform().localPosition(), (Point3{5, 0, 5}));
  EXPECT_FALSE(doomed.activeSelf());
  EXPECT_EQ(deactivated, 1);
}

TEST_F(TweenTest, MoveLocalOnAnObjectSwitchedOffEndsOnTheTargetAndCallsBack) {
  Frames(1);
  SceneObject& obj = Make("tile");
  int calls = 0;
  const engine::RoutineHandle h =
      host().StartCoroutine(EffectControl::MoveLocal(obj, {3, 0, 0}, 0.5F, [&] { ++calls; }));
  Frames(2);
  EXPECT_GT(obj.transform().localPosition().x, 0.0F);
  EXPECT_LT(obj.transform().localPosition().x, 3.0F);

  // The routine lives on the host, so switching off the tile does not stop it. It notices at its
  // next step, which is why the callback count is still 0 right after this call.
  obj.SetActive(false);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(obj.transform().localPosition(), (Point3{3, 0, 0}));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host().IsRunning(h));

  // Already off at the first test: on target at once, inside the start.
  host().StartCoroutine(EffectControl::MoveLocal(obj, {-1, 0, 0}, 0.5F, [&] { ++calls; }));
  EXPECT_EQ(obj.transform().localPosition(), (Point3{-1, 0, 0}));
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, TweensOnSeparateAxesOfOneObjectDoNotOverwriteEachOther) {
  Frames(1);
  SceneObject& obj = Make("tile");
  obj.transform().setLocalPosition({1, 2, 3});
  // The 100s are on axes the tween must leave alone. If either routine wrote the whole position, a
  // 100 or a stale coordinate would show up in the checks.
  host().StartCoroutine(EffectControl::MoveLocalWaiter(obj, {4, 100, 9}, 0.06F, 0.05F));
  host().StartCoroutine(EffectControl::MoveLocalSpecial(obj, {100, 6, 100}, 0.06F));
  Frames(2);  // the waiter still waits; y moves alone
  EXPECT_EQ(obj.transform().localPosition().x, 1.0F);
  EXPECT_EQ(obj.transform().localPosition().z, 3.0F);
  EXPECT_GT(obj.transform().localPosition().y, 2.0F);
  Frames(10);
  EXPECT_EQ(obj.transform().localPosition(), (Point3{4, 6, 9}));
}

TEST_F(TweenTest, ShakeWithANegativeRangeJittersAsWithItsAbsoluteValueAndReturnsHome) {
  Frames(1);
  SceneObject& obj = Make("shaken");
  const Point3 home{1, 2, 3};
  auto run = [&](float range) {
    obj.transform().setPosition(home);
    // The same seed before each run gives both the same random draws, so the two paths can be
    // compared for exact equality.
    engine::random().Seed(42);
    std::vector<Point3> seen;
    host().StartCoroutine(EffectControl::StartShakeGO(obj, range, 0.06F));
    for (int step = 0; step < 5; ++step) {
      // Recorded before the frame runs, so entry 0 is the jitter made inside the start. Five
      // entries here and one after the loop make six.
      seen.push_back(obj.transform().position());
      Frames(1);
    }
    seen.push_back(obj.transform().position());
    return seen;
  };
  const std::vector<Point3> positive = run(0.3F);
  const std::vector<Point3> negative = run(-0.3F);
  EXPECT_EQ(positive, negative);
  ASSERT_EQ(negative.size(), 6U);
  for (int step = 0; step < 4; ++step) {
    const Point3 off = negative[step] - home;
    EXPECT_NE(off, Point3{}) << step;
    // The range limits each axis separately, not the length of the offset, so the largest single
    // component is compared.
    EXPECT_LE(std::max({std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)}), 0.3F + 1e-6F);
  }
  EXPECT_EQ(negative[4], home);  // the counter reached 0.067 s >= 0.06 s
  EXPECT_EQ(negative[5], home);
}

}  // namespace
