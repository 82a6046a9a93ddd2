#pragma once
// The game's moving screens as one script, for tests that draw every frame: the level select
// with its pulsing plate, a level's entrance, a hint, a selection's pulse, a link line and its
// burst, the pause panel opening, the win panel with its confetti, and a level whose tiles
// shift after a pair. `frame` runs after each of those frames with the part's name; the frames
// between the parts (clearing the level) run undrawn.
#include <gtest/gtest.h>

#include <functional>

#include "e2e/GameDriver.h"
#include "e2e/PairSolver.h"
#include "e2e/Play.h"

inline void PlayScriptedFrames(GameDriver& game, const std::function<void(const char*)>& frame) {
  const auto frames = [&](const char* part, int n) {
    for (int i = 0; i < n; ++i) {
      game.Frames(1);
      frame(part);
    }
  };
  const auto pair = [&](const char* part, int n) {
    const auto found = FindPair(BoardView::Of(GameDriver::board()));
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(game.Press(found->first.r, found->first.c));
    frames(part, 20);
    ASSERT_TRUE(game.Press(found->second.r, found->second.c));
    frames(part, n);
  };
  frames("home", 2);
  ASSERT_TRUE(game.Tap("StartGameScript/StartPlayGame"));
  frames("select", 90);
  ASSERT_TRUE(game.Tap("SelectLevelScript/1"));
  for (int i = 0; i < 600 && !MainState::allowButton; ++i) {
    frames("entrance", 1);
  }
  ASSERT_TRUE(MainState::allowButton);
  ASSERT_TRUE(game.Tap("InGameScript/Find"));
  frames("hint", 30);
  pair("selection, link line and burst", 40);
  ASSERT_TRUE(game.Tap("InGameScript/Pause"));
  frames("pause", GameDriver::kSettle);
  ASSERT_TRUE(game.Tap("PauseScript/UnPause"));
  frames("back in play", GameDriver::kSettle);
  ASSERT_TRUE(ClearLevel(game));
  frames("win", 100);
  ASSERT_TRUE(game.Tap("WinScript/ContinueButton"));
  game.Frames(GameDriver::kSettle);
  game.WaitForInput();
  ASSERT_EQ(GameDriver::board().checkType, 2);
  pair("shift", 60);
}
