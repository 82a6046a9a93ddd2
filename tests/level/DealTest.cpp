/*
 * Deals tiles onto boards built by BoardWorld and checks the faces dealt, the state each tile is
 * left in, the reuse of materials and the layout of the cells. ResetFromLevel puts a deal on the
 * tiles, which are then read back through listScipt or Tile, while RandomMap is called alone where
 * only the pool of face numbers matters. Boards carry a margin one cell wide without tiles, so
 * loops over tiles run from 1 to size - 2. Each test builds its own world, so no board state
 * passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BoardWorld.h"
#include "level/MatControl.h"

namespace {

// Maps each face number to how many tiles show it. The margin cells hold no tile and are skipped;
// a face that was not dealt has no entry, so the map's size is the number of different faces on
// the board.
std::map<int, int> CountFaces(const CuberCreater& creater) {
  std::map<int, int> count;
  for (int r = 1; r < creater.numberRow - 1; ++r) {
    for (int c = 1; c < creater.numberCol - 1; ++c) {
      ++count[creater.listScipt(r, c)->index];
    }
  }
  return count;
}

}  // namespace

// The count is 15 + level until level 20 reaches 35, and stays there. The cases sit on both sides
// of that step: 19 gives 34, 20 and 100 give 35.
TEST(LevelDeal, FaceCountGrowsWithTheLevelUpToThirtyFive) {
  const std::vector<std::pair<int, int>> cases = {{1, 16}, {2, 17}, {19, 34}, {20, 35}, {100, 35}};
  for (const auto& [level, faces] : cases) {
    EXPECT_EQ(CuberCreater::FaceCount(level), faces) << "level " << level;
  }
}

TEST(LevelDeal, PairsSpreadEvenlyOverTheFacesOfTheLevel) {
  BoardWorld w;
  const int pairs = w.board().winValue;
  for (const int level : {1, 10, 20, 57}) {
    SCOPED_TRACE("level " + std::to_string(level));
    w.creater().ResetFromLevel(level);
    const int faces = CuberCreater::FaceCount(level);
    const std::map<int, int> count = CountFaces(w.creater());
    EXPECT_EQ(static_cast<int>(count.size()), faces);  // 48 pairs use every face
    for (const auto& [face, n] : count) {
      EXPECT_GE(face, 0);
      EXPECT_LT(face, faces);
      EXPECT_EQ(n % 2, 0);
      // Pairs per face lie between the quotient rounded down and rounded up. With 48 pairs, level
      // 1 has 16 faces and needs exactly 3 pairs of each; level 20 has 35 faces and allows 1 or 2.
      EXPECT_GE(n / 2, pairs / faces);
      EXPECT_LE(n / 2, (pairs + faces - 1) / faces);
    }
  }
}

// The mirrored pairs are shuffled over the board: the second half of the cells does not repeat
// the first half (about one cell in twenty does by chance).
TEST(LevelDeal, TheDealShufflesThePairsOverTheWholeBoard) {
  BoardWorld w;
  const CuberCreater& creater = w.creater();
  const int perRow = creater.numberCol - 2;
  // The default board has 8 rows of 12 tiles inside its margin, so half is 4 and row r is compared
  // with row r + 4, 48 comparisons a round. The limit below is then 12 repeats, far above the two
  // or three that chance gives.
  const int half = (creater.numberRow - 2) / 2;
  for (int round = 0; round < 20; ++round) {
    w.creater().ResetFromLevel(1 + round);
    int repeats = 0;
    for (int r = 1; r <= half; ++r) {
      for (int c = 1; c <= perRow; ++c) {
        repeats += creater.listScipt(r, c)->index == creater.listScipt(r + half, c)->index ? 1 : 0;
      }
    }
    EXPECT_LT(repeats, half * perRow / 4) << "round " << round;
  }
}

// The sizes include the margin: 6 x 6 leaves 4 x 4 tiles, which is 8 pairs for the 16 faces of
// level 1. Each face dealt must therefore appear as a single pair.
TEST(LevelDeal, WithNoMorePairsThanFacesNoFaceComesTwice) {
  BoardWorld w(BoardOptions{.rows = 6, .cols = 6});
  for (int round = 0; round < 20; ++round) {
    w.creater().ResetFromLevel(1);
    for (const auto& [face, n] : CountFaces(w.creater())) {
      EXPECT_EQ(n, 2) << "face " << face;
    }
  }
}

TEST(LevelDeal, EveryTileIsFreeActiveParkedFullSizeAndOnItsCellAfterAPlayedLevel) {
  BoardWorld w;
  StandInLevelStart(3);
  // Play a little: matches, shifts, a reshuffle.
  for (int i = 0; i < 6; ++i) {
    w.board().Find();
    // Both cells are copied before the first press, so the second press still goes to the partner
    // found here whatever the first one does to the board's hint.
    const Vec2 a = *w.board().found0;
    const Vec2 b = *w.board().found1;
    w.Press(a.R, a.C);
    w.Press(b.R, b.C);
    w.Frames(5);
  }
  w.board().ReNew();
  w.Frames(20);
  w.board().SetMat();
  w.board().Reset();
  // A grow-in entrance cut off half way leaves a tile part-grown.
  w.Object(2, 3)->transform().setLocalScale({0.1F, 0.1F, 0.03F});
  // This deal alone has to undo the play, the reset and the shrunken tile above; the loop below
  // checks every tile, not just the one at 2, 3.
  w.creater().ResetFromLevel(4);
  for (int r = 1; r < w.board().row - 1; ++r) {
    for (int c = 1; c < w.board().col - 1; ++c) {
      const Tessel* t = w.Tile(r, c);
      EXPECT_EQ(t->State, Tessel::state::free);
      EXPECT_TRUE(w.Object(r, c)->activeSelf());
      EXPECT_EQ(w.Object(r, c)->transform().localPosition(),
                (engine::Point3{-100.0F, -100.0F, 0.0F}));
      EXPECT_EQ(w.Object(r, c)->transform().localScale(), (engine::Point3{0.48F, 0.48F, 0.15F}));
      EXPECT_EQ(t->GetValue(), Vec2(r, c));
      // The object's name and its texture must both follow the newly dealt index, otherwise a tile
      // would show one face and match as another.
      EXPECT_EQ(w.Object(r, c)->name(), std::to_string(t->index));
      EXPECT_EQ(t->GetTexture(), MatControl::textures[static_cast<std::size_t>(t->index)]);
    }
  }
  for (const auto& [face, n] : CountFaces(w.creater())) {
    EXPECT_EQ(n % 2, 0) << "face " << face;
  }
}

// A deal hands back what each tile held before it takes a material, whether or not the level
// end handed it back already: the pool stays at the size of the largest deal, and no two tiles
// hold the same material.
TEST(LevelDeal, RedealingReusesTheMaterialsAndNeverSharesOne) {
  BoardWorld w;
  w.creater().ResetFromLevel(1);
  const std::size_t made = MatControl::MadeCount();
  // The order covers a deal straight after another deal and one after SetMat, each more than once.
  // All deals are of level 1, so the number of materials made must not move from its value after
  // the first.
  for (const bool levelEnd : {false, true, false, true, true, false}) {
    if (levelEnd) {
      w.board().SetMat();
    }
    w.creater().ResetFromLevel(1);
    EXPECT_EQ(MatControl::MadeCount(), made);
    std::set<const engine::Material*> held;
    for (int r = 1; r < w.board().row - 1; ++r) {
      for (int c = 1; c < w.board().col - 1; ++c) {
        const Tessel* t = w.Tile(r, c);
        // insert reports false when the pointer is already in the set, which means an earlier tile
        // of this deal holds the same material.
        EXPECT_TRUE(held.insert(t->mat).second) << r << "," << c;
        EXPECT_EQ(t->GetTexture(), MatControl::textures[static_cast<std::size_t>(t->index)]);
      }
    }
  }
}

TEST(LevelDeal, NeverAsksForAFaceTheImageSetLacks) {
  BoardWorld w;
  ASSERT_GE(MatControl::textures.size(), 35U);
  int highest = 0;
  for (int level = 1; level <= 100; ++level) {
    w.creater().RandomMap(level);
    highest =
        std::max(highest, *std::max_element(w.creater().pool.begin(), w.creater().pool.end()));
  }
  // Faces count from 0, so 35 faces end at 34. Equality checks both sides: no level asks for more,
  // and the last face really is dealt.
  EXPECT_EQ(highest, 34);
}

// A 5 x 5 board leaves 3 x 3 tiles, and nine cannot be split into pairs. The error must be logged
// once, and all nine tiles get face 0.
TEST(LevelDeal, OddInteriorLogsTheErrorAndDealsFaceZeroEverywhere) {
  BoardWorld w(BoardOptions{.rows = 5, .cols = 5});
  w.creater().ResetFromLevel(1);
  EXPECT_EQ(w.log.Count("khong the la 1 so le"), 1);
  for (const auto& [face, n] : CountFaces(w.creater())) {
    EXPECT_EQ(face, 0);
    EXPECT_EQ(n, 9);
  }
}

TEST(LevelDeal, SameSeedSameDeal) {
  auto deal = [] {
    BoardWorld w(BoardOptions{.seed = 42});
    w.creater().RandomMap(12);
    // The pool is returned by value, so it outlives the world, which is destroyed at the end of
    // each call before the next one is built.
    return w.creater().pool;
  };
  const std::vector<int> first = deal();
  EXPECT_EQ(deal(), first);
}

TEST(BoardLayout, TilesSitOnAUnitGridAtTheBoardsRestPositions) {
  BoardWorld w;
  StandInLevelStart(1);
  const CuberCreater& creater = w.creater();
  // Rows run along x and columns along z, one unit apart and centred on the origin: row 1 of 8
  // lies at 1 - 4.5 = -3.5, column 1 of 12 at 1 - 6.5 = -5.5.
  EXPECT_EQ(creater.listPost(1, 1), (engine::Point3{-3.5F, -0.1F, -5.5F}));
  EXPECT_EQ(creater.listPost(8, 12), (engine::Point3{3.5F, -0.1F, 5.5F}));
  for (int r = 0; r < creater.numberRow; ++r) {
    for (int c = 0; c < creater.numberCol; ++c) {
      const bool margin =
          r == 0 || c == 0 || r == creater.numberRow - 1 || c == creater.numberCol - 1;
      EXPECT_EQ(creater.listTessel(r, c) == nullptr, margin);
      if (!margin) {
        EXPECT_EQ(w.board().POS(r, c), creater.listPost(r, c));
        const engine::Transform& t = creater.listTessel(r, c)->transform();
        EXPECT_EQ(t.localScale(), (engine::Point3{0.48F, 0.48F, 0.15F}));
        // The tile's thickness axis points up.
        const engine::Point3 up = t.rotation().Rotate({0.0F, 0.0F, 1.0F});
        EXPECT_NEAR(up.y, 1.0F, 1e-5F);
      }
    }
  }
}

TEST(BoardLayout, AWiderScreenStretchesTheBoardAndItsGridAlongXOnly) {
  // One world at a time (one runtime at a time): the narrow view, then the wide one.
  float scales[2] = {0.0F, 0.0F};
  for (int k = 0; k < 2; ++k) {
    BoardWorld w(k == 0 ? BoardOptions{} : BoardOptions{.aspect = 0.75F});
    const float nb = w.board().newBarScale;
    scales[k] = nb;
    if (k == 0) {
      const float visible = 2.0F * w.camera->orthographicSize * w.camera->aspect;
      // The 8 rows of tiles, each one unit wide before scaling, fill nine tenths of the width the
      // camera sees.
      EXPECT_NEAR(nb, 0.9F * visible / 8.0F, 1e-5F);
    }
    EXPECT_EQ(w.parts.boardRoot->transform().localScale(), (engine::Point3{nb, 1.0F, 1.0F}));
    // The grid reaches 0.2 past the tiles on each side, 8.4 for 8 rows and 12.4 for 12 columns.
    // Only its x scale takes the factor.
    EXPECT_NEAR(w.parts.bgGrid->transform().localScale().x, 8.4F * nb, 1e-4F);
    EXPECT_NEAR(w.parts.bgGrid->transform().localScale().y, 12.4F, 1e-5F);
    // Neighbouring columns are measured in world space, so a stretch of the root along z would
    // show here.
    const float dz =
        w.Object(3, 5)->transform().position().z - w.Object(3, 4)->transform().position().z;
    EXPECT_NEAR(dz, 1.0F, 1e-5F);
  }
  EXPECT_GT(scales[1], scales[0]);
}
