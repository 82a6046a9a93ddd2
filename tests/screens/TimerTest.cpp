// The level clock: its phases on scaled time, the rating and the level time.
#include <gtest/gtest.h>

#include "e2e/GameDriver.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Ui.h"
#include "screens/LostScript.h"
#include "screens/StartGameScript.h"
#include "screens/bar.h"

namespace {

constexpr float kDt = 1.0F / 60.0F;

TEST(LevelTime, IsMax108Or168MinusTwicetheLevel) {
  struct Case {
    float level;
    float seconds;
  };
  for (const Case& c : {Case{1, 166}, Case{2, 164}, Case{10, 148}, Case{20, 128}, Case{29, 110},
                        Case{30, 108}, Case{31, 108}, Case{100, 108}}) {
    EXPECT_EQ(StartGameScript::GetTime(c.level), c.seconds) << c.level;
  }
}

// A clock on its own (nothing runs out in these tests).
class Clock : public ::testing::Test {
 protected:
  Clock() {
    engine::SceneObject& obj = runtime.scene().CreateUiObject("Bar", nullptr);
    obj.AddComponent<engine::Canvas>();
    image = &obj.AddComponent<engine::Image>();
    timer = &obj.AddComponent<bar>();
    timer->barImage = image;
    timer->durationIn = 1.0F;
    runtime.scene().FinishBuild(obj);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kDt);
    }
  }
  engine::Runtime runtime{{}};
  engine::Image* image = nullptr;
  bar* timer = nullptr;
};

TEST_F(Clock, RatingFollowsTheUsedShareOfTheCountdown) {
  timer->duration = 100.0F;
  struct Case {
    float used;
    int stars;
  };
  for (const Case& c : {Case{0.0F, 3}, Case{25.0F, 3}, Case{79.9F, 3}, Case{80.0F, 2},
                        Case{89.9F, 2}, Case{90.0F, 1}, Case{95.0F, 1}, Case{100.0F, 1}}) {
    timer->timer = c.used;
    EXPECT_EQ(timer->GetStar(), c.stars) << c.used;
  }
}

TEST_F(Clock, FillsHoldsThreeSecondsThenDrainsAndStandsStillWhilePaused) {
  timer->TimerGo(10.0F);
  EXPECT_TRUE(timer->running);
  EXPECT_EQ(image->fillAmount, 0.0F);
  Frames(30);
  EXPECT_NEAR(image->fillAmount, 0.5F, 1e-4F);
  Frames(32);  // past 1 s: the fill-up has ended and the hold begun
  EXPECT_EQ(image->fillAmount, 1.0F);
  EXPECT_EQ(timer->timer, 0.0F);
  // Paused during the hold: nothing moves.
  engine::time().setTimeScale(0.0F);
  Frames(600);
  engine::time().setTimeScale(1.0F);
  Frames(170);
  EXPECT_EQ(image->fillAmount, 1.0F);
  EXPECT_EQ(timer->timer, 0.0F);
  Frames(70);
  EXPECT_NEAR(timer->timer, 1.0F, 0.04F);
  EXPECT_NEAR(image->fillAmount, 1.0F - timer->timer / 10.0F, 1e-5F);
  const float before = timer->timer;
  engine::time().setTimeScale(0.0F);
  Frames(300);
  EXPECT_EQ(timer->timer, before);
  // Stopped from outside: running stays true, and stopping again is harmless.
  timer->StopTimer();
  timer->StopTimer();
  EXPECT_TRUE(timer->running);
  timer->Reset();
  EXPECT_EQ(image->fillAmount, 0.0F);
}

TEST_F(Clock, NoFillUpTimeJumpsStraightToFull) {
  timer->durationIn = 0.0F;
  timer->TimerGo(10.0F);
  EXPECT_EQ(image->fillAmount, 1.0F);
  EXPECT_EQ(timer->timer, 0.0F);
}

TEST(ClockRunningOut, CallsTheLoseHandlerOnceOnTheFrameAfterTheEnd) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  game.WaitForCountdown();
  bar& timer = GameDriver::timer();
  timer.timer = timer.duration - 0.5F * GameDriver::kDt;
  game.Frames(1);  // reaches the end
  EXPECT_FALSE(GameDriver::Shown(GameDriver::canvas().lostScript));
  EXPECT_TRUE(timer.running);
  game.Frames(1);  // finds it reached
  EXPECT_TRUE(GameDriver::Shown(GameDriver::canvas().lostScript));
  EXPECT_FALSE(timer.running);
  game.Frames(300);
  EXPECT_EQ(game.app.Count("show 3"), 1);
}

}  // namespace
