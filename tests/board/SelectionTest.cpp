/*
 * Follows a press through the board: the first one selects a tile, the second either drops it or
 * removes the pair, and the burst 12 frames later counts the pair and may win the level. The
 * fixture starts from unique faces, so a test creates the pair it needs with SameFace. SmallBoard
 * reuses it on a board small enough to be cleared completely.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardWorld.h"
#include "services/Settings.h"

namespace {

class Selection : public ::testing::Test {
 protected:
  // TEST_F builds the fixture without arguments and so gets the default board; the parameter lets
  // a derived fixture choose another size.
  explicit Selection(BoardOptions options = {}) : w(options) {
    StandInLevelStart(1);
    w.Frames(1);
    w.UniqueFaces();
  }
  TypeAction& board() { return w.board(); }

  BoardWorld w;
};

}  // namespace

TEST_F(Selection, FirstPressRaisesTheTileWithTheChoiceCue) {
  const auto cues = w.Cue(TypeAudio::SoundChoice);
  w.Press(3, 4);
  EXPECT_EQ(board().pos1, Vec2(3, 4));
  EXPECT_FALSE(board().pos2.has_value());
  EXPECT_EQ(w.Tile(3, 4)->State, Tessel::state::selecting);
  EXPECT_TRUE(w.Tile(3, 4)->isMoveUp);
  EXPECT_EQ(w.Cue(TypeAudio::SoundChoice), cues + 1);
}

TEST_F(Selection, PressSnapsTheTileOntoItsCellKeepingItsHeight) {
  engine::Transform& t = w.Object(3, 4)->transform();
  t.setLocalPosition({0.3F, 0.25F, -2.0F});
  w.Press(3, 4);
  EXPECT_FLOAT_EQ(t.localPosition().x, board().POS(3, 4).x);
  EXPECT_FLOAT_EQ(t.localPosition().z, board().POS(3, 4).z);
  EXPECT_FLOAT_EQ(t.localPosition().y, 0.25F);
}

TEST_F(Selection, PressingTheSelectedTileAgainLowersItAndTheHintEvenWhenItWasHinted) {
  w.SameFace(1, 3, 1, 4);
  board().Find();
  ASSERT_EQ(board().found0, Vec2(1, 3));
  w.Frames(30);
  w.Press(1, 3);
  EXPECT_EQ(board().found0, Vec2(1, 3));  // selecting a hinted tile keeps the hint
  w.Press(1, 3);
  EXPECT_FALSE(board().pos1.has_value());
  EXPECT_FALSE(board().found0.has_value());
  EXPECT_FALSE(board().found1.has_value());
  EXPECT_TRUE(w.Tile(1, 3)->isMoveDown);
  EXPECT_TRUE(w.Tile(1, 4)->isMoveDown);
}

TEST_F(Selection, SelectingATileOutsideTheHintLowersTheHint) {
  w.SameFace(1, 3, 1, 4);
  board().Find();
  w.Press(5, 5);
  EXPECT_FALSE(board().found0.has_value());
  EXPECT_TRUE(w.Tile(1, 3)->isMoveDown);
  EXPECT_TRUE(w.Tile(1, 4)->isMoveDown);
  EXPECT_TRUE(w.Tile(5, 5)->isMoveUp);
}

struct FailCase {
  const char* name;
  Vec2 first;
  Vec2 second;
  bool sameFace;
};

TEST_F(Selection, FailedPairDropsTheFirstTileWithTheFalseCueAndSelectsNothing) {
  const std::vector<FailCase> cases = {
      {"different faces that could be linked", {4, 5}, {4, 6}, false},
      {"equal faces that cannot be linked", {4, 5}, {6, 8}, true},
  };
  for (const FailCase& t : cases) {
    SCOPED_TRACE(t.name);
    if (t.sameFace) {
      w.SameFace(t.first.R, t.first.C, t.second.R, t.second.C);
    }
    const auto falseCues = w.Cue(TypeAudio::SoundFalse);
    w.Press(t.first.R, t.first.C);
    w.Press(t.second.R, t.second.C);
    EXPECT_EQ(w.Cue(TypeAudio::SoundFalse), falseCues + 1);
    EXPECT_FALSE(board().pos1.has_value());
    EXPECT_TRUE(w.Tile(t.first.R, t.first.C)->isMoveDown);
    // Only the first tile was raised, so only that one has to drop; the second must not rise for a
    // pair that failed.
    EXPECT_FALSE(w.Tile(t.second.R, t.second.C)->isMoveUp);
    EXPECT_EQ(w.Tile(t.second.R, t.second.C)->State, Tessel::state::free);
    EXPECT_TRUE(board().map(t.first.R, t.first.C));
    EXPECT_TRUE(board().map(t.second.R, t.second.C));
    EXPECT_EQ(w.Broken(), "");
    // Gives the dropped tile time to come down and takes the equal faces away, so the next case
    // does not start with the old pair.
    w.Frames(20);
    w.UniqueFaces();
  }
}

TEST_F(Selection, MatchEmptiesBothCellsAtOnceAndBurstsTwelveFramesLater) {
  w.SameFace(4, 5, 4, 6);
  const auto choice = w.Cue(TypeAudio::SoundChoice);
  w.Press(4, 5);
  w.Press(4, 6);
  // The cells are empty as soon as the second press returns, while the tile objects stay active
  // until the burst; number goes up only then.
  EXPECT_FALSE(board().map(4, 5));
  EXPECT_FALSE(board().map(4, 6));
  EXPECT_TRUE(w.Tile(4, 5)->isDie());
  EXPECT_TRUE(w.Tile(4, 6)->isDie());
  EXPECT_TRUE(w.Tile(4, 6)->isMoveUp);  // the second tile rises, as removed
  EXPECT_EQ(w.Cue(TypeAudio::SoundChoice), choice + 2);
  EXPECT_FALSE(board().pos1.has_value());
  EXPECT_TRUE(board().l3->activeSelf());

  // Removed tiles ignore presses while they wait for the burst.
  w.Press(4, 6);
  EXPECT_FALSE(board().pos1.has_value());

  w.Frames(11);
  EXPECT_TRUE(w.Object(4, 5)->activeSelf());
  EXPECT_EQ(board().number, 0);
  const auto chimes = w.Cue(TypeAudio::SoundTrue);
  w.Frames(1);
  EXPECT_FALSE(w.Object(4, 5)->activeSelf());
  EXPECT_FALSE(w.Object(4, 6)->activeSelf());
  EXPECT_EQ(board().number, 1);
  EXPECT_EQ(w.Cue(TypeAudio::SoundTrue), chimes + 1);
  EXPECT_EQ(w.Broken(), "");
}

TEST_F(Selection, RemovalStandsStillWhileTheGameIsPaused) {
  w.SameFace(4, 5, 4, 6);
  w.Press(4, 5);
  w.Press(4, 6);
  w.Frames(5);
  engine::time().setTimeScale(0.0F);
  w.Frames(100);
  EXPECT_TRUE(w.Object(4, 5)->activeSelf());
  engine::time().setTimeScale(1.0F);
  // 5 frames before the pause and 6 after it make 11, and the next one is the 12th, which bursts
  // the pair. The 100 at time scale 0 add nothing.
  w.Frames(6);
  EXPECT_TRUE(w.Object(4, 5)->activeSelf());
  w.Frames(1);
  EXPECT_FALSE(w.Object(4, 5)->activeSelf());
}

struct BlockedCase {
  const char* name;
  bool pause;
  bool over;
};

TEST_F(Selection, PressesDuringAPauseOrAfterTheEndDoNothingAndDoNotMoveTheTile) {
  const std::vector<BlockedCase> cases = {{"paused", true, false}, {"level over", false, true}};
  for (const BlockedCase& t : cases) {
    SCOPED_TRACE(t.name);
    // Both flags are written for each case, so the pause of the first does not carry over into the
    // second.
    board().isPause = t.pause;
    board().isGameOver = t.over;
    engine::Transform& tile = w.Object(2, 2)->transform();
    // An accepted press would snap the tile onto its cell, so x staying at 0.7 shows that the
    // press ended before that step.
    tile.setLocalPosition({0.7F, -0.1F, 0.7F});
    const auto choice = w.Cue(TypeAudio::SoundChoice);
    w.Press(2, 2);
    EXPECT_FALSE(board().pos1.has_value());
    EXPECT_EQ(w.Cue(TypeAudio::SoundChoice), choice);
    EXPECT_FLOAT_EQ(tile.localPosition().x, 0.7F);
  }
}

TEST(ShiftModeChoice, LevelNumberModuloSevenWithSevenForZero) {
  TypeAction board;
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1};
  for (int level = 1; level <= 22; ++level) {
    board.SetTypePlay(level);
    EXPECT_EQ(board.checkType, expected[level - 1]) << "level " << level;
  }
}

TEST_F(Selection, AnUnknownResolutionLeavesALinkedPairAlone) {
  w.SameFace(1, 3, 1, 4);
  // Set directly, since a second press would resolve the pair at once with the level's own mode.
  board().pos1 = Vec2(1, 3);
  board().pos2 = Vec2(1, 4);
  const auto wrong = w.Cue(TypeAudio::SoundFalse);
  for (const int type : {0, 8, 9, -1}) {
    board().CallAction(type, {1, 4});
  }
  // Longer than the 12 frames to a burst, so a removal started by one of these types would show in
  // number.
  w.Frames(20);
  EXPECT_TRUE(board().map(1, 3) && board().map(1, 4));
  EXPECT_EQ(board().number, 0);
  EXPECT_EQ(w.Cue(TypeAudio::SoundFalse), wrong);
  // The same pair through a real resolution goes.
  board().CallAction(1, {1, 4});
  EXPECT_FALSE(board().map(1, 3) || board().map(1, 4));
}

namespace {

class SmallBoard : public Selection {
 protected:
  // The outer rows and columns hold no tiles, so 6 by 6 leaves 4 by 4, which is 16 tiles or 8
  // pairs.
  SmallBoard() : Selection(BoardOptions{.rows = 6, .cols = 6}) {}

  // Clears the board pair by pair with the hint, a few frames apart.
  void ClearBoard() {
    for (int pair = 0; pair < board().winValue; ++pair) {
      board().Find();
      ASSERT_TRUE(board().found0.has_value());
      const Vec2 a = *board().found0;
      const Vec2 b = *board().found1;
      w.Press(a.R, a.C);
      w.Press(b.R, b.C);
      // Relies on a level in mode 1; in the packing modes another tile could slide into the
      // emptied cell.
      ASSERT_FALSE(board().map(a.R, a.C)) << "pair " << pair;
      // No frames follow the last pair, so callers count its 12 frames from zero. The pair before
      // it, pressed 3 frames earlier, bursts after 9 of them.
      if (pair + 1 < board().winValue) {
        w.Frames(3);
      }
    }
  }
};

}  // namespace

TEST_F(SmallBoard, WinComesWithTheLastBurstAndStoresABetterRating) {
  // Deals again, because the fixture made the faces unique and left no pairs to clear. Level 8
  // plays mode 1.
  StandInLevelStart(8);
  w.Frames(1);
  ASSERT_EQ(board().winValue, 8);
  std::vector<int> wins;
  board().outcome.getStar = [] { return 2; };
  // Holds a reference to a local that dies before the fixture's board, so the win has to come
  // within the test body.
  board().outcome.gameWin = [&wins](int stars) { wins.push_back(stars); };
  ClearBoard();
  w.Frames(11);
  EXPECT_FALSE(board().isGameOver);
  EXPECT_TRUE(wins.empty());
  w.Frames(1);
  EXPECT_TRUE(board().isGameOver);
  EXPECT_EQ(wins, std::vector<int>{2});
  EXPECT_EQ(Settings::GetStar(8), 2);
  // Nothing is left, so nothing was reshuffled and a hint finds nothing to raise.
  EXPECT_EQ(board().tcount, 0);
  // Find does nothing once the level is over, so the flag is lowered to reach the search itself.
  board().isGameOver = false;
  const auto choice = w.Cue(TypeAudio::SoundChoice);
  board().Find();
  EXPECT_FALSE(board().HINT_POS0.has_value());
  EXPECT_EQ(w.Cue(TypeAudio::SoundChoice), choice);
}

TEST_F(SmallBoard, AWeakerWinDoesNotLowerTheStoredRating) {
  // Stars come first and the level second: 3 stars for level 8.
  Settings::SetStar(3, 8);
  StandInLevelStart(8);
  w.Frames(1);
  board().outcome.getStar = [] { return 1; };
  int wins = 0;
  board().outcome.gameWin = [&wins](int stars) {
    EXPECT_EQ(stars, 1);
    ++wins;
  };
  ClearBoard();
  w.Frames(12);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(Settings::GetStar(8), 3);
}

TEST_F(SmallBoard, ALevelLostWhileItsLastPairBurstsIsNotWonAfterwards) {
  StandInLevelStart(8);
  w.Frames(1);
  board().outcome.getStar = [] { return 3; };
  int wins = 0;
  board().outcome.gameWin = [&wins](int /*stars*/) { ++wins; };
  ClearBoard();
  board().isGameOver = true;  // the clock ran out during the last 0.2 s
  w.Frames(12);
  // The burst still completes and counts the pair; only the win is withheld, so neither the
  // callback nor a stored rating follows.
  EXPECT_EQ(board().number, board().winValue);
  EXPECT_EQ(wins, 0);
  EXPECT_FALSE(Settings::HasKey("star8"));
}
