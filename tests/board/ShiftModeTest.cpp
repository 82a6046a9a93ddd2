#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardWorld.h"

namespace {

// An 8 x 8 board (6 x 6 tiles) in the given shift mode.
class ShiftMode : public ::testing::Test {
 protected:
  ShiftMode() : w(BoardOptions{.rows = 8, .cols = 8}) {}

  void Start(int mode) {
    StandInLevelStart(mode);
    w.Frames(1);
    w.UniqueFaces();
  }
  // The tiles of one line, as letters: the tile components named by the test, '.' for any
  // other live tile, 'x' for a removed one.
  std::string Line(bool alongRow, int line, const std::vector<Tessel*>& named) {
    std::string out;
    const int last = alongRow ? w.board().col - 2 : w.board().row - 2;
    for (int k = 1; k <= last; ++k) {
      const Tessel* t = alongRow ? w.Tile(line, k) : w.Tile(k, line);
      char ch = t->isDie() ? 'x' : '.';
      for (std::size_t n = 0; n < named.size(); ++n) {
        if (named[n] == t) {
          ch = static_cast<char>('A' + n);
        }
      }
      out += ch;
    }
    return out;
  }

  BoardWorld w;
};

struct ModeCase {
  int mode;
  bool alongRow;
  const char* after;
};

}  // namespace

TEST_F(ShiftMode, EachModePacksTheLineOfTheRemovedPairInItsOwnOrder) {
  // Row 1 (or column 1) holds A B C D at 1, 3, 4, 6; the pair at 2 and 5 is removed through
  // the margin. centerRow = centerCol = 3.
  const std::vector<ModeCase> cases = {
      {2, true, "ABCDxx"},  {3, true, "xxABCD"},  {7, true, "ABxxCD"},
      {4, false, "ABCDxx"}, {5, false, "xxABCD"}, {6, false, "ABxxCD"},
  };
  for (const ModeCase& t : cases) {
    SCOPED_TRACE("mode " + std::to_string(t.mode));
    Start(t.mode);
    ASSERT_EQ(w.board().checkType, t.mode);
    auto cell = [&](int k) { return t.alongRow ? Vec2(1, k) : Vec2(k, 1); };
    const std::vector<Tessel*> named = {w.Tile(cell(1).R, cell(1).C), w.Tile(cell(3).R, cell(3).C),
                                        w.Tile(cell(4).R, cell(4).C), w.Tile(cell(6).R, cell(6).C)};
    const Vec2 a = cell(2);
    const Vec2 b = cell(5);
    w.SameFace(a.R, a.C, b.R, b.C);
    w.Press(a.R, a.C);
    w.Press(b.R, b.C);
    EXPECT_EQ(Line(t.alongRow, 1, named), t.after);
    EXPECT_EQ(w.Broken(), "");
    // Every live tile of the line is queued to slide, a tile in place with no travel time.
    for (Tessel* tile : named) {
      ASSERT_EQ(tile->listTarget.size(), 1U);
      const Vec2 now = tile->GetValue();
      EXPECT_FLOAT_EQ(tile->listTarget[0].to.x, w.board().POS(now.R, now.C).x);
      EXPECT_FLOAT_EQ(tile->listTarget[0].to.z, w.board().POS(now.R, now.C).z);
    }
    // The slides end on the new cells; the line's other lines are untouched.
    w.Frames(40);
    for (Tessel* tile : named) {
      const Vec2 now = tile->GetValue();
      EXPECT_NEAR(tile->transform().localPosition().x, w.board().POS(now.R, now.C).x, 1e-5F);
      EXPECT_NEAR(tile->transform().localPosition().z, w.board().POS(now.R, now.C).z, 1e-5F);
      EXPECT_FALSE(tile->isMoving);
    }
  }
}

TEST_F(ShiftMode, SlideTakesTheTravelledCellsOverTheSpeedAfterTheWait) {
  Start(2);
  Tessel* d = w.Tile(1, 6);
  w.SameFace(1, 2, 1, 5);
  w.Press(1, 2);
  w.Press(1, 5);
  // D travels from column 6 to column 4.
  ASSERT_EQ(d->GetValue(), Vec2(1, 4));
  EXPECT_FLOAT_EQ(d->listTarget[0].durationMove, 2.0F / d->speedMove);
  EXPECT_EQ(w.Tile(1, 1)->listTarget[0].durationMove, 0.0F);
}

TEST_F(ShiftMode, APairAcrossTwoLinesRebuildsBothLines) {
  // A touching pair across two lines at place 2 of each: rows 3 and 2 in the row modes,
  // columns 3 and 2 in the column modes; both lines are packed the same way.
  const std::vector<ModeCase> cases = {
      {2, true, ".....x"},  {3, true, "x....."},  {7, true, "..x..."},
      {4, false, ".....x"}, {5, false, "x....."}, {6, false, "..x..."},
  };
  for (const ModeCase& t : cases) {
    SCOPED_TRACE("mode " + std::to_string(t.mode));
    Start(t.mode);
    const Vec2 first = t.alongRow ? Vec2(3, 2) : Vec2(2, 3);
    const Vec2 second = Vec2(2, 2);
    w.SameFace(first.R, first.C, second.R, second.C);
    w.Press(first.R, first.C);
    w.Press(second.R, second.C);
    EXPECT_EQ(Line(t.alongRow, 3, {}), t.after);
    EXPECT_EQ(Line(t.alongRow, 2, {}), t.after);
    EXPECT_EQ(Line(t.alongRow, 4, {}), "......");
    EXPECT_EQ(w.Broken(), "");
  }
}

TEST_F(ShiftMode, FailedPairShiftsNothing) {
  Start(2);
  Tessel* before = w.Tile(1, 6);
  w.Press(1, 2);
  w.Press(1, 5);  // different faces
  EXPECT_EQ(w.Tile(1, 6), before);
  EXPECT_TRUE(before->listTarget.empty());
  EXPECT_EQ(Line(true, 1, {}), "......");
}

TEST_F(ShiftMode, HalvesOfModeSixNeverMix) {
  // Column 1, centerRow 3: clearing the upper half leaves the lower half where it is.
  Start(6);
  Tessel* lower = w.Tile(4, 1);
  w.SameFace(2, 1, 3, 1);
  w.Clear(2, 1);
  w.Clear(3, 1);
  w.SameFace(1, 1, 1, 2);
  w.Press(1, 1);
  w.Press(1, 2);
  EXPECT_EQ(lower->GetValue(), Vec2(4, 1));
  EXPECT_EQ(Line(false, 1, {}), "xxx...");
  EXPECT_EQ(w.Broken(), "");
}
