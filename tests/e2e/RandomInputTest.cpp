// A short random-input run of the whole game with every invariant checked after each frame;
// the soak target runs the same for a million frames.
#include <gtest/gtest.h>

#include "e2e/RandomRun.h"

namespace {

TEST(RandomInput, EveryScreenSurvivesALongRunWithBoardScreensAndProgressIntact) {
  engine::MemoryPrefs prefs;
  GameDriver::Options options;
  options.prefs = &prefs;
  options.seed = 11;
  GameDriver game(options);
  const random_run::Stats stats = random_run::Run(game, prefs, 26000, 20240611U);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_TRUE(stats.states.count(MainState::State::Home));
  EXPECT_TRUE(stats.states.count(MainState::State::Select));
  EXPECT_TRUE(stats.states.count(MainState::State::Ingame));
  EXPECT_TRUE(stats.states.count(MainState::State::GameOver));
  EXPECT_TRUE(stats.sawPause);
  EXPECT_TRUE(stats.sawWin);
  EXPECT_TRUE(stats.sawLost);
  // Exit and the links were recorded, not carried out.
  EXPECT_GT(game.app.quitCalls, 0);
  EXPECT_FALSE(game.app.urls().empty());
}

}  // namespace
