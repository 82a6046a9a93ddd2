#pragma once
// Playing a level through with the tests' own path finder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/GameDriver.h"
#include "e2e/PairSolver.h"
#include "screens/WinScript.h"

// Presses removable pairs until the win panel opens; false when it never does within
// `maxPairs` pairs. `beforeLast` runs once just before the last pair is pressed.
inline bool ClearLevel(GameDriver& game, const std::function<void()>& beforeLast = {},
                       int maxPairs = 400) {
  for (int i = 0; i < maxPairs; ++i) {
    if (GameDriver::Shown(GameDriver::canvas().winScript)) {
      return true;
    }
    const auto pair = FindPair(BoardView::Of(GameDriver::board()));
    if (!pair) {
      game.Frames(30);  // a dead board reshuffles itself after the last burst
      continue;
    }
    if (beforeLast && GameDriver::board().number == GameDriver::board().winValue - 1) {
      beforeLast();
    }
    std::string why;
    EXPECT_TRUE(game.Press(pair->first.r, pair->first.c, &why)) << why;
    game.Frames(2);
    EXPECT_TRUE(game.Press(pair->second.r, pair->second.c, &why)) << why;
    game.Frames(40);
  }
  return GameDriver::Shown(GameDriver::canvas().winScript);
}
