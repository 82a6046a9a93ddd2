#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardWorld.h"
#include "level/MatControl.h"

namespace {

class Hint : public ::testing::Test {
 protected:
  Hint() {
    StandInLevelStart(1);
    w.Frames(1);
    w.UniqueFaces();
  }
  TypeAction& board() { return w.board(); }

  // Live faces, sorted, and the occupied cells.
  std::vector<int> Faces() {
    std::vector<int> out;
    for (int r = 1; r < board().row - 1; ++r) {
      for (int c = 1; c < board().col - 1; ++c) {
        if (board().map(r, c)) {
          out.push_back(w.Tile(r, c)->index);
        }
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<Vec2> Occupied() {
    std::vector<Vec2> out;
    for (int r = 1; r < board().row - 1; ++r) {
      for (int c = 1; c < board().col - 1; ++c) {
        if (board().map(r, c)) {
          out.emplace_back(r, c);
        }
      }
    }
    return out;
  }

  BoardWorld w;
};

}  // namespace

TEST_F(Hint, WithATileSelectedTheTileDropsAndThePairRisesToTheHintHeight) {
  w.SameFace(1, 7, 1, 8);
  w.Press(5, 5);
  const auto find = w.Cue(TypeAudio::SoundFind);
  const auto choice = w.Cue(TypeAudio::SoundChoice);
  board().Find();
  EXPECT_EQ(w.Cue(TypeAudio::SoundFind), find + 1);
  EXPECT_EQ(w.Cue(TypeAudio::SoundChoice), choice + 2);
  EXPECT_FALSE(board().pos1.has_value());
  EXPECT_TRUE(w.Tile(5, 5)->isMoveDown);
  EXPECT_EQ(board().found0, Vec2(1, 7));
  EXPECT_EQ(board().found1, Vec2(1, 8));
  w.Frames(30);
  EXPECT_FLOAT_EQ(w.Object(1, 7)->transform().position().y, w.Tile(1, 7)->toUpFind);
  EXPECT_FLOAT_EQ(w.Object(1, 8)->transform().position().y, w.Tile(1, 8)->toUpFind);
  EXPECT_FLOAT_EQ(w.Object(5, 5)->transform().position().y, w.Tile(5, 5)->toDown);
}

TEST_F(Hint, TwiceOnAnUnchangedBoardRaisesTheSamePairAgain) {
  w.SameFace(8, 2, 8, 11);
  board().Find();
  w.Frames(30);
  const auto choice = w.Cue(TypeAudio::SoundChoice);
  board().Find();
  EXPECT_EQ(w.Cue(TypeAudio::SoundChoice), choice + 2);
  EXPECT_EQ(board().found0, Vec2(8, 2));
  EXPECT_EQ(board().found1, Vec2(8, 11));
}

TEST_F(Hint, BoardLeftWithOnlyATouchingPairIsReshuffledRightAfterTheBurst) {
  // The only other equal pair touches in the middle of the board: after the burst the scan
  // finds nothing and the tiles are redistributed at once.
  w.SameFace(1, 1, 1, 12);
  w.SameFace(4, 5, 4, 6);
  engine::SceneObject* before = w.Object(4, 5);
  w.Press(1, 1);
  w.Press(1, 12);
  w.Frames(12);
  EXPECT_EQ(board().number, 1);
  EXPECT_TRUE(board().HINT_POS0.has_value());
  const Vec2 a = *board().HINT_POS0;
  const Vec2 b = *board().HINT_POS1;
  EXPECT_EQ(w.Tile(a.R, a.C)->index, w.Tile(b.R, b.C)->index);
  EXPECT_TRUE(board().map(a.R, a.C) && board().map(b.R, b.C));
  // Someone else sits where the touching pair was, or the pair itself moved.
  EXPECT_TRUE(w.Object(4, 5) != before || w.Tile(4, 5)->index != w.Tile(4, 6)->index);
  EXPECT_EQ(w.Broken(), "");
  // A hint never shows a touching-only pair: the hint now is a pair the scan links.
  board().Find();
  EXPECT_EQ(board().found0, a);
}

TEST_F(Hint, ReshuffleKeepsTheOccupiedCellsAndFacesAndLeavesAPairAvailable) {
  w.SameFace(2, 2, 2, 3);
  w.Clear(2, 2);
  w.Clear(2, 3);
  w.Press(6, 6);
  const std::vector<Vec2> cells = Occupied();
  const std::vector<int> faces = Faces();
  engine::SceneObject* removed = w.Object(2, 2);
  const auto renew = w.Cue(TypeAudio::SoundRenew);
  board().ReNew();
  EXPECT_EQ(w.Cue(TypeAudio::SoundRenew), renew + 1);
  EXPECT_EQ(Occupied(), cells);
  EXPECT_EQ(Faces(), faces);
  EXPECT_EQ(w.Object(2, 2), removed);
  EXPECT_FALSE(board().pos1.has_value());
  EXPECT_TRUE(board().CheckIsAvailable());
  EXPECT_EQ(w.Broken(), "");
  for (const Vec2& v : cells) {
    const engine::Point3 p = w.Object(v.R, v.C)->transform().localPosition();
    EXPECT_EQ(p, board().POS(v.R, v.C));
    EXPECT_EQ(w.Tile(v.R, v.C)->State, Tessel::state::free);
  }
}

TEST_F(Hint, HintAndReshuffleAfterTheEndDoNothing) {
  board().isGameOver = true;
  engine::SceneObject* corner = w.Object(1, 1);
  const auto find = w.Cue(TypeAudio::SoundFind);
  const auto renew = w.Cue(TypeAudio::SoundRenew);
  board().Find();
  board().ReNew();
  EXPECT_EQ(w.Cue(TypeAudio::SoundFind), find);
  EXPECT_EQ(w.Cue(TypeAudio::SoundRenew), renew);
  EXPECT_EQ(w.Object(1, 1), corner);
  EXPECT_FALSE(board().found0.has_value());
}

TEST_F(Hint, LevelEndHandsEveryMaterialBackAndStopsTheFlash) {
  StandInLevelStart(1);  // the dealt faces, which the material cache knows
  w.Press(3, 3);
  w.Frames(10);
  ASSERT_GT(w.Tile(3, 3)->mat->GetFloat("_Value"), 0.0F);
  const std::size_t made = MatControl::MadeCount();
  board().SetMat();
  const std::size_t tiles = static_cast<std::size_t>((board().row - 2) * (board().col - 2));
  EXPECT_EQ(w.Tile(3, 3)->mat->GetFloat("_Value"), 0.0F);
  w.Frames(10);
  EXPECT_EQ(w.Tile(3, 3)->mat->GetFloat("_Value"), 0.0F);
  std::size_t idle = 0;
  for (const auto& list : MatControl::materials) {
    idle += list.size();
  }
  EXPECT_EQ(idle, tiles);
  // The next deal takes them back instead of making new ones.
  StandInLevelStart(1);
  EXPECT_EQ(MatControl::MadeCount(), made);
}

// Hint (p, q), select p, pair p with a third tile of its face: once the pair has burst, q is
// lowered too and both marks are gone, also when the shift slid q along its row.
TEST_F(Hint, ThePartnerOfAHintedTileTakenByAnotherTileIsLoweredAfterTheBurst) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    StandInLevelStart(1);
    w.Frames(1);
    w.UniqueFaces();
    board().checkType = mode;
    w.SameFace(1, 1, 1, 12);
    w.SameFace(8, 1, 8, 12);
    w.Tile(8, 1)->index = w.Tile(1, 1)->index;
    w.Tile(8, 12)->index = w.Tile(1, 1)->index;
    board().Find();
    ASSERT_EQ(board().found0, Vec2(1, 1));
    ASSERT_EQ(board().found1, Vec2(1, 12));
    Tessel* q = w.Tile(1, 12);
    w.Frames(30);
    w.Press(1, 1);
    w.Frames(2);
    w.Press(8, 1);
    w.Frames(60);
    EXPECT_EQ(board().number, 1);
    EXPECT_FALSE(board().found0.has_value());
    EXPECT_FALSE(board().found1.has_value());
    EXPECT_EQ(q->State, Tessel::state::free);
    EXPECT_FLOAT_EQ(q->transform().position().y, q->toDown);
    EXPECT_EQ(q->mat->GetFloat("_Value"), 0.0F);
    EXPECT_EQ(w.Broken(), "");
  }
}

// A new hint asked for while the last pair bursts lowers the tile of the old hint it replaces.
TEST_F(Hint, ANewHintLowersTheOldHintItReplaces) {
  w.SameFace(1, 1, 1, 12);
  w.SameFace(8, 1, 8, 12);
  w.SameFace(1, 5, 1, 6);
  w.Tile(8, 1)->index = w.Tile(1, 1)->index;
  w.Tile(8, 12)->index = w.Tile(1, 1)->index;
  board().Find();
  ASSERT_EQ(board().found1, Vec2(1, 12));
  Tessel* q = w.Tile(1, 12);
  w.Frames(30);
  w.Press(1, 1);
  w.Press(8, 1);
  board().Find();  // the removed pair's cells are empty already: (1, 5) and (1, 6) come first
  EXPECT_EQ(board().found0, Vec2(1, 5));
  w.Frames(60);
  EXPECT_EQ(q->State, Tessel::state::free);
  EXPECT_FLOAT_EQ(q->transform().position().y, q->toDown);
}
