#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "effects/FaderControl.h"
#include "platform/ui/Ui.h"

namespace {

using FadeTest = EffectsTest;

// Covering over 0.11 s and uncovering over 0.07 s, with the game paused throughout.
TEST_F(FadeTest, CallsBackOnceAtFullCoverAndEndsUncoveredWhilePaused) {
  const struct {
    const char* name;
    float dt;
    int callbackStep;          // the step (0: inside Fade) in which the callback runs
    int endStep;               // the step that switches the cover off
    float alphaAfterCallback;  // the first uncovering step follows in the same frame
  } kCases[] = {
      {"frames of 1/60 s", kDt, 7, 12, 1.0F - kDt / 0.07F},
      {"frames longer than the fade", 1.0F, 1, 2, 0.0F},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& cover = Make("cover");
    auto& image = cover.AddComponent<engine::Image>();
    image.color = {0.2F, 0.3F, 0.4F, 0.9F};
    image.setEnabled(false);
    auto& fader = cover.AddComponent<FaderControl>();
    fader.image = &image;
    fader.durationFade = 0.11F;
    fader.durationFadeOut = 0.07F;
    scene().FinishBuild(cover);
    engine::time().setTimeScale(0.0F);
    Frames(1, c.dt);

    int calls = 0;
    float alphaAtCall = -1.0F;
    fader.Fade([&] {
      ++calls;
      alphaAtCall = image.color.a;
    });
    for (int step = 0; step <= c.endStep + 1; ++step) {
      if (step > 0) {
        Frames(1, c.dt);
      }
      SCOPED_TRACE("step " + std::to_string(step));
      EXPECT_EQ(calls, step >= c.callbackStep ? 1 : 0);
      EXPECT_EQ(image.enabled(), step < c.endStep);
      if (step == c.callbackStep) {
        EXPECT_NEAR(image.color.a, c.alphaAfterCallback, 1e-5F);
      }
    }
    EXPECT_EQ(alphaAtCall, 1.0F);
    EXPECT_EQ(image.color, (engine::Color{0.2F, 0.3F, 0.4F, 0.0F}));
  }
}

}  // namespace
