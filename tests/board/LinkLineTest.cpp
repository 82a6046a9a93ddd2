/*
 * Checks the three pieces that draw the link between a matched pair: where they lie, how long they
 * are and when they disappear. Match gives two cells the same face and presses both, which puts
 * the pieces in place at once. Shown works out where a cell appears from the board's own positions
 * and limits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardWorld.h"

namespace {

class LinkLine : public ::testing::Test {
 protected:
  LinkLine() {
    StandInLevelStart(1);
    w.Frames(1);
    w.UniqueFaces();
    nb = w.board().newBarScale;
  }
  void Match(Vec2 a, Vec2 b) {
    w.SameFace(a.R, a.C, b.R, b.C);
    w.Press(a.R, a.C);
    w.Press(b.R, b.C);
  }
  // The displayed place of a cell's rest position.
  engine::Point3 Shown(int r, int c) const {
    // Only x takes the bar scale, z stays in board units. The clamp pulls a margin cell in to the
    // edge, so row 0 appears at -maxR.
    const engine::Point3 p = w.board().POS(r, c);
    return {engine::Clamp(p.x * nb, -w.board().maxR, w.board().maxR), p.y,
            engine::Clamp(p.z, -w.board().maxC, w.board().maxC)};
  }
  static void ExpectNear(engine::Point3 a, engine::Point3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4F);
    EXPECT_NEAR(a.y, b.y, 1e-4F);
    EXPECT_NEAR(a.z, b.z, 1e-4F);
  }
  engine::Transform& Piece(int i) const {
    engine::SceneObject* pieces[3] = {w.board().l1, w.board().l2, w.board().l3};
    return pieces[i]->transform();
  }

  BoardWorld w;
  float nb = 1.0F;
};

}  // namespace

TEST_F(LinkLine, TouchingTilesInARowShowTwoCubesAndOneBarAlongZ) {
  Match({4, 5}, {4, 6});
  const engine::Point3 cube{0.1F, 0.1F, 0.1F};
  ExpectNear(Piece(0).localScale(), cube);
  ExpectNear(Piece(1).localScale(), cube);
  ExpectNear(Piece(0).position(), Shown(4, 5));
  // A bar is as long as the distance it spans plus its thickness of 0.1: one column apart gives
  // 1.1 along z.
  ExpectNear(Piece(2).localScale(), {0.1F, 0.1F, 1.1F});
  ExpectNear(Piece(2).position(), (Shown(4, 5) + Shown(4, 6)) * 0.5F);
}

TEST_F(LinkLine, TouchingTilesInAColumnShowABarAlongXInTheBoardScale) {
  Match({4, 5}, {5, 5});
  ExpectNear(Piece(2).localScale(), {nb + 0.1F, 0.1F, 0.1F});
}

TEST_F(LinkLine, UThroughTheMarginStopsJustBeyondTheOuterTiles) {
  Match({1, 2}, {1, 5});
  const float edge = -w.board().maxR;
  ASSERT_NEAR(Shown(0, 2).x, edge, 1e-5F);
  const float leg = Shown(1, 2).x - edge;
  ExpectNear(Piece(0).localScale(), {leg + 0.1F, 0.1F, 0.1F});
  ExpectNear(Piece(2).localScale(), {leg + 0.1F, 0.1F, 0.1F});
  ExpectNear(Piece(1).localScale(), {0.1F, 0.1F, 3.1F});
  EXPECT_NEAR(Piece(1).position().x, edge, 1e-5F);
  EXPECT_NEAR(leg, 0.5F * nb + 0.2F, 1e-5F);
}

TEST_F(LinkLine, ShowsForZeroPointSixSecondsAndStaysWhilePaused) {
  Match({4, 5}, {4, 6});
  w.Frames(20);
  engine::time().setTimeScale(0.0F);
  w.Frames(50);
  engine::time().setTimeScale(1.0F);
  // 20 frames before the pause and 15 after it make 35, and the next one, the 36th, hides the
  // line.
  w.Frames(15);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Piece(i).gameObject().activeSelf());
  }
  w.Frames(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Piece(i).gameObject().activeSelf());
  }
}

TEST_F(LinkLine, ASecondDisplayIsCutShortByTheFirstOne) {
  Match({4, 5}, {4, 6});
  w.Frames(30);
  Match({1, 1}, {1, 12});
  // The first display ends 36 frames after its match and 30 have passed, so the second line gets
  // only 6.
  w.Frames(5);
  EXPECT_TRUE(Piece(0).gameObject().activeSelf());
  w.Frames(1);
  EXPECT_FALSE(Piece(0).gameObject().activeSelf());
}

TEST_F(LinkLine, BoardResetStopsTheRemovalAndTheLine) {
  Match({4, 5}, {4, 6});
  w.board().Reset();
  EXPECT_FALSE(Piece(0).gameObject().activeSelf());
  // Outlasts both the burst at 12 frames and the hiding at 36, so a leftover of either would show.
  w.Frames(40);
  EXPECT_EQ(w.board().number, 0);
  EXPECT_TRUE(w.Object(4, 5)->activeSelf());
  EXPECT_TRUE(w.parts.boomControl->listBoom.empty());
  EXPECT_FALSE(Piece(0).gameObject().activeSelf());
}
