// The one tween routine: what it writes frame by frame for each clock and step order.
#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectsFixture.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"

namespace {

// Records what a tween writes and when it finishes; `endedAt` stays -1 until the finishing
// callback runs. The callbacks write into the fixture, so a test that starts several tweens has to
// clear both members in between.
class TweenRoutine : public EffectsTest {
 protected:
  // Starts a tween of `duration` and records every value written and the frame it ended on.
  void Start(float duration, engine::TweenClock clock, engine::TweenOrder order,
             bool* going = nullptr) {
    // Without a `going` flag the tween runs its full time. With one, the pointer is read at later
    // steps, so the flag must live as long as the routine.
    host().StartCoroutine(engine::Tween(
        {duration, clock, order}, [this](float t) { written.push_back(t); },
        [this] { endedAt = static_cast<int>(engine::time().frameCount()); },
        [going] { return going == nullptr || *going; }));
  }
  std::vector<float> written;
  int endedAt = -1;
};

TEST_F(TweenRoutine, WriteThenAdvanceStartsAtZeroAdvanceThenWriteOneFrameIn) {
  // Started after frame 1, over 0.11 s of 1/60 s frames: seven writes, ended in frame 8.
  for (const engine::TweenOrder order :
       {engine::TweenOrder::WriteThenAdvance, engine::TweenOrder::AdvanceThenWrite}) {
    written.clear();
    endedAt = -1;
    Frames(1);
    const int start = static_cast<int>(engine::time().frameCount());
    Start(0.11F, engine::TweenClock::Scaled, order);
    Frames(9);
    // 0.11 s is 6.6 frames, hence seven writes in either order. The values are not clamped:
    // advancing first ends on 7 / 6.6, about 1.06, while writing first stops at 6 / 6.6, about
    // 0.91. Neither writes exactly 1, so landing on a target is left to the finishing callback.
    float elapsed = order == engine::TweenOrder::AdvanceThenWrite ? kDt : 0.0F;
    ASSERT_EQ(written.size(), 7U);
    for (const float t : written) {
      EXPECT_FLOAT_EQ(t, elapsed / 0.11F);
      elapsed += kDt;
    }
    EXPECT_EQ(endedAt, start + 7);
  }
}

TEST_F(TweenRoutine, TheScaledClockStandsStillWhilePausedTheUnscaledOneRunsOn) {
  Frames(1);
  engine::time().setTimeScale(0.0F);
  // One paused frame before the start makes the scaled delta zero, so the scaled tween can write
  // nothing but 0.
  Frames(1);
  for (const engine::TweenClock clock :
       {engine::TweenClock::Scaled, engine::TweenClock::Unscaled}) {
    written.clear();
    endedAt = -1;
    Start(0.1F, clock, engine::TweenOrder::WriteThenAdvance);
    Frames(20);
    if (clock == engine::TweenClock::Scaled) {
      EXPECT_EQ(endedAt, -1);
      ASSERT_FALSE(written.empty());
      EXPECT_EQ(written.back(), 0.0F);
    } else {
      EXPECT_GT(endedAt, 0) << static_cast<int>(clock);
      EXPECT_GT(written.back(), 0.5F);
    }
    // The scaled tween is still waiting at 0 and would otherwise write into the record of the next
    // clock.
    host().StopAllCoroutines();
  }
  engine::time().setTimeScale(1.0F);
}

TEST_F(TweenRoutine, EndsEarlyWhenItShouldNoLongerGoOnAndStillFinishes) {
  bool going = true;
  Start(1.0F, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance, &going);
  Frames(3);
  const std::size_t before = written.size();
  going = false;
  Frames(2);
  // The condition is tested before the write, so no value follows once it turns false. The full
  // second would take 60 frames, so an end this early can only come from the flag.
  EXPECT_EQ(written.size(), before);
  EXPECT_GT(endedAt, 0);
}

}  // namespace

TEST_F(TweenRoutine, CountsInTheCallersClockFromWhatItHoldsAndFollowsItWhenMovedOn) {
  Frames(1);
  // The tween counts in this variable through a pointer, so it must outlive the routine. Starting
  // at 0.05 of 0.1 s makes the first fraction 0.5.
  float clock = 0.05F;
  std::vector<float> seconds;
  host().StartCoroutine(engine::Tween(
      {0.1F, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvance,
       engine::TweenEnd::Before, &clock},
      [&](float t, float s) {
        written.push_back(t);
        seconds.push_back(s);
      },
      [this] { endedAt = static_cast<int>(engine::time().frameCount()); }));
  const int start = static_cast<int>(engine::time().frameCount());
  EXPECT_EQ(seconds, std::vector<float>{0.05F});
  EXPECT_FLOAT_EQ(written.back(), 0.5F);
  EXPECT_FLOAT_EQ(clock, 0.05F + kDt);
  clock = 0.09F;  // moved on from outside, as a test or a time bonus would
  Frames(1);
  EXPECT_FLOAT_EQ(seconds.back(), 0.09F);
  // The write at 0.09 was followed by an advance to about 0.107, past the 0.1 s duration, so this
  // frame finishes without a third write.
  Frames(1);
  EXPECT_EQ(seconds.size(), 2U);
  EXPECT_EQ(endedAt, start + 2);
}

TEST_F(TweenRoutine, APauseFromTheNextFrameHoldsEachOrderWhereItsClockStood) {
  // Paused from the frame after the start: what each order has counted by then.
  struct Case {
    engine::TweenOrder order;
    std::vector<float> firstWrites;
  };
  // The orders differ in which frame's delta they count. The first two add the running start
  // frame, 0.0167 / 0.1 = 0.167, before the pause takes hold. The third adds the delta of the
  // frame it wakes in, which is zero while paused, so it stays at 0.
  const Case cases[] = {
      {engine::TweenOrder::WriteThenAdvance, {0.0F, kDt / 0.1F, kDt / 0.1F}},
      {engine::TweenOrder::AdvanceThenWrite, {kDt / 0.1F, kDt / 0.1F, kDt / 0.1F}},
      {engine::TweenOrder::WriteThenAdvanceOnWaking, {0.0F, 0.0F, 0.0F}},
  };
  for (const Case& c : cases) {
    written.clear();
    // Runs at normal speed, so the frame in which the tween starts has a delta of `kDt` to count.
    Frames(1);
    Start(0.1F, engine::TweenClock::Scaled, c.order);
    engine::time().setTimeScale(0.0F);
    Frames(2);
    ASSERT_EQ(written.size(), 3U) << static_cast<int>(c.order);
    for (std::size_t i = 0; i < written.size(); ++i) {
      EXPECT_FLOAT_EQ(written[i], c.firstWrites[i]) << static_cast<int>(c.order) << " write " << i;
    }
    host().StopAllCoroutines();
    engine::time().setTimeScale(1.0F);
  }
}
