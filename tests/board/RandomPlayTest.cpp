/*
 * Plays 500 seeded steps in each of the seven shift modes. A finished level leads to a new deal in
 * the same mode, and the closing counts of matches and wins fail a run that hardly played.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/BoardWorld.h"

namespace {

// Random presses, hints and reshuffles on random deals, frames advanced in between; the
// board's invariants are checked after every frame.
void PlayAtRandom(int mode, std::uint64_t seed) {
  BoardWorld w(BoardOptions{.seed = seed});
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  TypeAction& board = w.board();
  int level = mode;
  StandInLevelStart(level);
  int wins = 0;
  int matches = 0;
  std::uniform_int_distribution<int> action(0, 99);
  std::uniform_int_distribution<int> frames(0, 14);
  for (int step = 0; step < 500; ++step) {
    const int a = action(rng);
    if (a < 45) {
      std::uniform_int_distribution<int> r(1, board.row - 2);
      std::uniform_int_distribution<int> c(1, board.col - 2);
      w.Press(r(rng), c(rng));
    } else if (a < 85) {
      // Play the hinted pair, as a player reading the hint would.
      board.Find();
      if (board.found0 && board.found1) {
        // Copied first, since a press can clear the hint.
        const Vec2 p = *board.found0;
        const Vec2 q = *board.found1;
        w.Press(p.R, p.C);
        w.Press(q.R, q.C);
        // Counts low in modes 2 to 7, where another tile can slide into the emptied cell at once.
        matches += board.map(p.R, p.C) ? 0 : 1;
      }
    } else if (a < 92) {
      board.ReNew();
    } else {
      w.Press(board.pos1 ? board.pos1->R : 1, board.pos1 ? board.pos1->C : 1);
    }
    // Up to 14 frames against the 12 before a burst, so actions often land while a removal is
    // pending; 0 runs two actions back to back.
    const int n = frames(rng);
    for (int f = 0; f < n; ++f) {
      w.Frames(1);
      const std::string broken = w.Broken();
      ASSERT_EQ(broken, "") << "mode " << mode << " step " << step;
    }
    if (board.isGameOver) {
      ++wins;
      w.Frames(40);
      // Adding 7 keeps the level number modulo seven, and with it the mode.
      level += 7;
      StandInLevelStart(level);
      ASSERT_EQ(board.checkType, mode);
      ASSERT_EQ(w.Broken(), "");
    }
  }
  EXPECT_GT(matches, 50) << "mode " << mode;
  EXPECT_GE(wins, 1) << "mode " << mode;
}

}  // namespace

TEST(RandomPlay, EveryShiftModeKeepsTheBoardConsistentAfterEveryFrame) {
  for (int mode = 1; mode <= 7; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    PlayAtRandom(mode, 100 + static_cast<std::uint64_t>(mode));
  }
}
