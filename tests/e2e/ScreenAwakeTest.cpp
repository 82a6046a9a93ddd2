// The screen is kept awake while a level is played and let go everywhere else.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "screens/LostScript.h"
#include "screens/WinScript.h"

namespace {

TEST(ScreenAwake, HeldInPlayLetGoOnPauseAndOnTheWinPanel) {
  GameDriver game;
  game.Frames(30);
  EXPECT_TRUE(game.app.awake.empty()) << "not at home";
  game.StartLevelFromSelect(1);
  // The whole list is compared, so a repeated call with the same value would fail as well.
  EXPECT_EQ(game.app.awake, std::vector<bool>{true});
  game.TapAndSettle("InGameScript/Pause");
  game.TapAndSettle("PauseScript/UnPause");
  EXPECT_EQ(game.app.awake, (std::vector<bool>{true, false, true}));
  ASSERT_TRUE(ClearLevel(game));
  game.Frames(GameDriver::kSettle);
  EXPECT_EQ(game.app.awake, (std::vector<bool>{true, false, true, false}));
  // The panel can be shown before it takes taps, so the test waits for its flag before pressing
  // Continue.
  ASSERT_TRUE(game.FramesUntil([] { return GameDriver::canvas().winScript->allowButton; }, 600));
  game.TapAndSettle("WinScript/ContinueButton");
  EXPECT_TRUE(game.FramesUntil([&] { return game.app.awake.back(); }, 600))
      << "the next level is played";
  // Hold, pause, resume, win, next level: one call for each change and none besides.
  EXPECT_EQ(game.app.awake.size(), 5U);
}

TEST(ScreenAwake, LetGoOnTheLostPanelAndKeptOffAtHome) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  game.WaitForCountdown();
  // Moving the clock to its end saves playing out the 166 seconds of level 1.
  GameDriver::timer().timer = GameDriver::timer().duration;  // the clock is about to run out
  ASSERT_TRUE(
      game.FramesUntil([] { return GameDriver::Shown(GameDriver::canvas().lostScript); }, 400));
  game.Frames(1);
  EXPECT_EQ(game.app.awake, (std::vector<bool>{true, false}));
  game.Back();
  game.Frames(GameDriver::kSettle);
  // The lost panel has already let the screen go, so the way home must add no second false.
  EXPECT_EQ(game.app.awake, (std::vector<bool>{true, false}));
}

}  // namespace
