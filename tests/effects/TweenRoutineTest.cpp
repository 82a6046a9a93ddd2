// The one tween routine: what it writes frame by frame for each clock and step order.
#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectsFixture.h"
#include "effects/Tween.h"
#include "platform/Services.h"

namespace {

class TweenRoutine : public EffectsTest {
 protected:
  // Starts a tween of `duration` and records every value written and the frame it ended on.
  void Start(float duration, TweenClock clock, TweenOrder order, bool* going = nullptr) {
    host().StartCoroutine(Tween(
        duration, clock, order, [this](float t) { written.push_back(t); },
        [going] { return going == nullptr || *going; },
        [this] { endedAt = static_cast<int>(engine::time().frameCount()); }));
  }
  std::vector<float> written;
  int endedAt = -1;
};

TEST_F(TweenRoutine, WriteThenAdvanceStartsAtZeroAdvanceThenWriteOneFrameIn) {
  // Started after frame 1, over 0.11 s of 1/60 s frames: seven writes, ended in frame 8.
  for (const TweenOrder order : {TweenOrder::WriteThenAdvance, TweenOrder::AdvanceThenWrite}) {
    written.clear();
    endedAt = -1;
    Frames(1);
    const int start = static_cast<int>(engine::time().frameCount());
    Start(0.11F, TweenClock::Scaled, order);
    Frames(9);
    float elapsed = order == TweenOrder::AdvanceThenWrite ? kDt : 0.0F;
    ASSERT_EQ(written.size(), 7U);
    for (const float t : written) {
      EXPECT_FLOAT_EQ(t, elapsed / 0.11F);
      elapsed += kDt;
    }
    EXPECT_EQ(endedAt, start + 7);
  }
}

TEST_F(TweenRoutine, TheScaledClockStandsStillWhilePausedTheOthersRunOn) {
  Frames(1);
  engine::time().setTimeScale(0.0F);
  Frames(1);
  for (const TweenClock clock : {TweenClock::Scaled, TweenClock::Unscaled, TweenClock::Real}) {
    written.clear();
    endedAt = -1;
    Start(0.1F, clock, TweenOrder::WriteThenAdvance);
    Frames(20);
    if (clock == TweenClock::Scaled) {
      EXPECT_EQ(endedAt, -1);
      ASSERT_FALSE(written.empty());
      EXPECT_EQ(written.back(), 0.0F);
    } else {
      EXPECT_GT(endedAt, 0) << static_cast<int>(clock);
      EXPECT_GT(written.back(), 0.5F);
    }
    host().StopAllCoroutines();
  }
  engine::time().setTimeScale(1.0F);
}

TEST_F(TweenRoutine, EndsEarlyWhenItShouldNoLongerGoOnAndStillFinishes) {
  bool going = true;
  Start(1.0F, TweenClock::Scaled, TweenOrder::WriteThenAdvance, &going);
  Frames(3);
  const std::size_t before = written.size();
  going = false;
  Frames(2);
  EXPECT_EQ(written.size(), before);
  EXPECT_GT(endedAt, 0);
}

}  // namespace
