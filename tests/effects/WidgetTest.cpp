/*
 * Runs small effect widgets (buttons, pulse, shaker, spread and camera placement) and checks their
 * scale, angle, colour or position, mostly after a counted number of 1/60 s frames. Components get
 * their settings before FinishBuild; after that Frames moves time on, and a release or tap arrives
 * with the next frame. Expected values are worked out from the durations. Where a loop ends
 * without writing its final value the tests allow one step of slack, elsewhere they expect the
 * target itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EffectsFixture.h"
#include "effects/CameraPos.h"
#include "effects/OnClickButton.h"
#include "effects/OnClickCanvasButton.h"
#include "effects/ScaleInOut.h"
#include "effects/UIShaker.h"
#include "effects/UISpread.h"
#include "platform/services/Audio.h"
#include "platform/ui/Ui.h"
#include "services/MainAudio.h"

namespace {

using engine::Point3;

class CountingButton : public OnClickButton {
 public:
  int clicks = 0;
  void ClickedButton() override { ++clicks; }
};

class SceneButtonTest : public EffectsTest {
 protected:
  SceneButtonTest() : button_(Make("button").AddComponent<CountingButton>()) {
    // Off the 1/60 s grid, so every loop test is clear of ties.
    button_.timeZoomOut = 0.11F;
    button_.timeZoomIn = 0.25F;
    scene().FinishBuild(button_.gameObject());
    Frames(1);  // first frame: resting scale 1, grown 1.2
  }
  float ScaleX() { return button_.transform().localScale().x; }
  // The position is the same on each call; what turns a release into a click is the OnPress before
  // it.
  void Release() {
    engine::input().PointerUp({5.0F, 5.0F});
    Frames(1);
  }
  CountingButton& button_;
};

TEST_F(SceneButtonTest, LeavingHalfwayThroughAGrowShrinksBackFromTheReachedScale) {
  button_.OnPointerEnter();
  Frames(2);
  const float reached = ScaleX();
  // Two of the 6.6 frames in 0.11 s have passed, so the scale is about 1.061.
  EXPECT_NEAR(reached, 1.0F + 0.2F * (2 * kDt) / 0.11F, 1e-5F);

  button_.OnPointerLeave();
  EXPECT_NEAR(ScaleX(), reached, 1e-5F);  // no jump back to the grown scale
  // The shrink takes only the matching part of timeZoomIn: 5 steps instead of 15.
  const float step = 0.2F * kDt / 0.25F;
  // Each frame takes off about 0.0133. The way back from 1.061 is about 4.5 frames long, so four
  // writes land above 1 and the fifth step ends the loop without one.
  for (int k = 1; k <= 4; ++k) {
    Frames(1);
    EXPECT_NEAR(ScaleX(), reached - step * static_cast<float>(k), 1e-5F) << k;
  }
  // About 1.007: the scale stays where the last write left it and does not snap to 1, hence the
  // bounds of one step.
  const float last = ScaleX();
  Frames(10);
  EXPECT_EQ(ScaleX(), last);
  EXPECT_GT(last, 1.0F);
  EXPECT_LT(last, 1.0F + step);
}

TEST_F(SceneButtonTest, OnlyAReleaseOnTheButtonOutsideABounceClicks) {
  Release();
  EXPECT_EQ(button_.clicks, 0);  // the pointer was never on it

  button_.OnPress();
  Release();
  EXPECT_EQ(button_.clicks, 1);
  EXPECT_TRUE(button_.running);

  button_.OnPress();
  Release();
  EXPECT_EQ(button_.clicks, 1);  // ignored during the bounce

  // 30 frames are 0.5 s, past the 0.36 s that grow and shrink take together.
  Frames(30);
  EXPECT_FALSE(button_.running);
  EXPECT_NEAR(ScaleX(), 1.0F, 0.2F * kDt / 0.25F);
  button_.OnPress();
  Release();
  EXPECT_EQ(button_.clicks, 2);
}

class CanvasButtonTest : public EffectsTest {
 protected:
  CanvasButtonTest() {
    // Silence will do, since the tests read only the play count. MainAudio is handed a pointer, so
    // the clip is a fixture member and not a local.
    clip_.samples.assign(44100, 0.0F);
    engine::SceneObject& audioObj = scene().CreateObject("audio");
    audio_ = &audioObj.AddComponent<MainAudio>();
    audio_->listInputAudio = {{TypeAudio::SoundClick, &clip_}};
    scene().FinishBuild(audioObj);

    engine::SceneObject& canvas = scene().CreateUiObject("canvas", nullptr);
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& obj = scene().CreateUiObject("button", &canvas.transform());
    obj.AddComponent<engine::Image>();
    button_ = &obj.AddComponent<OnClickCanvasButton>();
    button_->timeZoomOut = 0.11F;
    button_->timeZoomIn = 0.21F;
    // Noting the scale inside the action shows whether it runs before the shrink has written
    // anything.
    button_->onClick.Add([this] {
      ++actions_;
      scaleAtAction_ = button_->transform().localScale().x;
    });
    scene().FinishBuild(canvas);
    Frames(1);
  }
  // Taps the button; the tap arrives with the next frame (step 0 of its bounce).
  void Tap() {
    // A failed ASSERT leaves Tap alone; the calling test carries on.
    ASSERT_TRUE(runtime_.TapElement(button_->gameObject()));
    Frames(1);
  }
  std::uint64_t Clicks() const { return audio_->Source(TypeAudio::SoundClick)->playCount(); }

  engine::AudioClip clip_;
  MainAudio* audio_ = nullptr;
  OnClickCanvasButton* button_ = nullptr;
  int actions_ = 0;
  float scaleAtAction_ = 0.0F;
};

TEST_F(CanvasButtonTest, ActionRunsOncePerAcceptedTapAtTheTopOfTheBounce) {
  Tap();
  for (int step = 1; step <= 6; ++step) {
    Frames(1);
    EXPECT_EQ(actions_, 0) << step;
  }
  Frames(1);  // step 7: 7/60 s >= timeZoomOut
  EXPECT_EQ(actions_, 1);
  EXPECT_EQ(Clicks(), 1U);
  // The last grow value was written at step 6, about 1.455. Step 7 runs the action without setting
  // the full 1.5 first.
  EXPECT_NEAR(scaleAtAction_, 1.0F + 0.5F * (6 * kDt) / 0.11F, 1e-5F);  // not yet shrinking

  Tap();  // step 8, during the shrink
  EXPECT_EQ(actions_, 1);
  // The shrink starts at step 7 and needs 12.6 frames, so it ends about step 20, and the rest of
  // 18 frames lasts to about step 38. Step 28 is therefore still busy, while the next tap and 20
  // frames lead to step 49, past the end.
  Frames(20);  // step 28, during the 0.3 s rest after the shrink
  EXPECT_TRUE(button_->running);
  Tap();
  Frames(20);
  EXPECT_EQ(actions_, 1);
  EXPECT_EQ(Clicks(), 1U);
  EXPECT_FALSE(button_->running);
  // The shrink ends without a final write: within one step of the resting scale.
  EXPECT_NEAR(button_->transform().localScale().x, 1.0F, 0.5F * kDt / 0.21F + 1e-5F);

  Tap();
  Frames(10);
  EXPECT_EQ(actions_, 2);
  EXPECT_EQ(Clicks(), 2U);
}

TEST_F(CanvasButtonTest, SwitchedOffMidBounceItTakesTapsAgainWhenShown) {
  Tap();
  Frames(3);
  engine::SceneObject& obj = button_->gameObject();
  obj.SetActive(false);
  obj.SetActive(true);
  // No frame has run since the switch, so switching alone must clear running and undo a scale of
  // about 1.23.
  EXPECT_FALSE(button_->running);
  EXPECT_EQ(obj.transform().localScale(), (Point3{1.0F, 1.0F, 1.0F}));
  Tap();
  Frames(10);
  // This is the second tap's action. The first bounce was cut at step 3, before its action was due
  // at step 7, and never delivers it.
  EXPECT_EQ(actions_, 1);
}

using PulseTest = EffectsTest;

TEST_F(PulseTest, GrowPausesOneFrameAtTheFarScaleAndShrinkRunsStraightIntoTheNextGrow) {
  auto& pulse = Make("pulse").AddComponent<ScaleInOut>();
  pulse.to = {2.0F, 2.0F, 2.0F};
  pulse.duration = 0.04F;
  scene().FinishBuild(pulse.gameObject());
  Frames(1);
  pulse.StartAnim();
  // 0.04 s is 2.4 frames, so the share is about 0.417 and a grow reads 1.417, 1.833, then 2, the
  // third share being capped. StartAnim takes the first share itself, so step 0 is checked before
  // a frame runs.
  const float a = kDt / 0.04F;                                  // one frame's share
  const std::vector<float> expected = {1 + a, 1 + 2 * a, 2, 2,  // grow, then one still frame
                                       2 - a, 2 - 2 * a, 1,     // shrink
                                       1 + a, 1 + 2 * a, 2};    // next grow at once
  for (std::size_t step = 0; step < expected.size(); ++step) {
    if (step > 0) {
      Frames(1);
    }
    EXPECT_NEAR(pulse.transform().localScale().x, expected[step], 1e-5F) << step;
  }
}

using ShakerTest = EffectsTest;

TEST_F(ShakerTest, PausedShakerOnlyRestsAndAfterResumeSwingsOutAndBackToExactlyZero) {
  engine::SceneObject& obj = Make("badge");
  auto& shaker = obj.AddComponent<UIShaker>();
  shaker.duration = 0.2F;  // swings of 0.05, 0.1 and 0.05 s
  shaker.delay = 0.1F;
  shaker.fromAngle = 10.0F;
  shaker.toAngle = -10.0F;
  // Paused before FinishBuild, so no swing can slip in; the 30 frames below are five times the
  // delay.
  shaker.Pause();
  scene().FinishBuild(obj);
  auto angle = [&] { return obj.transform().localEulerAngles().z; };
  Frames(30);
  EXPECT_EQ(angle(), 0.0F);

  shaker.Resume();
  float lowest = 0.0F;
  float highest = 0.0F;
  // 24 frames are 0.4 s, while a rest and a set of swings take 0.3 s, so both end angles are
  // reached.
  for (int i = 0; i < 24; ++i) {  // at most one rest, then the swings
    Frames(1);
    lowest = std::min(lowest, angle());
    highest = std::max(highest, angle());
  }
  EXPECT_EQ(highest, 10.0F);
  EXPECT_EQ(lowest, -10.0F);
  shaker.Pause();
  // 20 frames outlast the 0.2 s of a set, so swings under way at the pause have time to finish.
  Frames(20);
  EXPECT_EQ(angle(), 0.0F);  // each swing ends exactly on its end angle
}

using SpreadTest = EffectsTest;

TEST_F(SpreadTest, OneOffSpreadWaitsItsDelayThenStopsDoneOnTheTargetValues) {
  engine::SceneObject& obj = Make("spread");
  auto& image = obj.AddComponent<engine::Image>();
  image.color = {0.1F, 0.2F, 0.3F, 1.0F};
  auto& spread = obj.AddComponent<UISpread>();
  spread.delayStart = 0.05F;
  spread.Duration = 0.1F;
  spread.fromScale = 0.5F;
  spread.toScale = 2.0F;
  spread.fromOpacity = 0.2F;
  spread.toOpacity = 0.8F;
  scene().FinishBuild(obj);

  Frames(3);  // the delay: nothing moves yet
  // The start values already hold during the delay: alpha has gone from 1 to 0.2.
  EXPECT_EQ(obj.transform().localScale(), (Point3{0.5F, 0.5F, 0.5F}));
  EXPECT_FLOAT_EQ(image.color.a, 0.2F);
  // Half of the 0.1 s duration, so the scale must lie strictly between its two ends.
  Frames(3);
  EXPECT_FALSE(spread.DoneAnimate());
  EXPECT_GT(obj.transform().localScale().x, 0.5F);
  EXPECT_LT(obj.transform().localScale().x, 2.0F);

  Frames(10);
  EXPECT_TRUE(spread.DoneAnimate());
  EXPECT_EQ(obj.transform().localScale(), (Point3{2.0F, 2.0F, 2.0F}));
  EXPECT_FLOAT_EQ(image.color.a, 0.8F);
  // Only alpha is animated; red keeps the value it was given.
  EXPECT_EQ(image.color.r, 0.1F);
  Frames(10);
  EXPECT_EQ(obj.transform().localScale(), (Point3{2.0F, 2.0F, 2.0F}));
}

using CameraTest = EffectsTest;

TEST_F(CameraTest, PitchedCameraLooksAtTheGroundPointItWasGiven) {
  engine::SceneObject& cam = scene().CreateObject("camera");
  cam.transform().setPosition({7.0F, 10.0F, -4.0F});
  cam.transform().setLocalEulerAngles({62.0F, 0.0F, 0.0F});
  auto& place = cam.AddComponent<CameraPos>();
  place.moveX = 1.5F;
  place.moveZ = 3.0F;
  scene().FinishBuild(cam);

  // The view line is followed down to y = 0. At a pitch of 62 degrees and height 10 it lands about
  // 5.32 ahead in z, so the camera must stand near z = -2.32 to look at 3. The x of the ground
  // point is moveX with its sign turned, while z is moveZ as given.
  const Point3 p = cam.transform().position();
  const Point3 forward = cam.transform().rotation().Rotate({0.0F, 0.0F, 1.0F});
  EXPECT_EQ(p.y, 10.0F);
  const Point3 ground = p + forward * (-p.y / forward.y);
  ExpectNear(ground, {-1.5F, 0.0F, 3.0F});
}

}  // namespace
