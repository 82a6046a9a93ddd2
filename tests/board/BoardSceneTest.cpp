/*
 * Tests the board inside a headless scene: where tiles appear on the canvas, which presses
 * PressCell accepts, and what WriteBoardDump writes. The fixture builds a BoardWorld, starts a
 * level and runs one frame, so each test begins with a dealt board. Presses made through PressCell
 * reach the board only when a later frame runs, while w.Press acts on the tile directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BoardWorld.h"
#include "platform/core/Json.h"
#include "platform/ui/Ui.h"
#include "scene/GameDump.h"

namespace {

class BoardScene : public ::testing::Test {
 protected:
  BoardScene() {
    // The member w is already built here, and building it resets the game statics, so the level
    // start comes after that reset and before the first frame.
    StandInLevelStart(1);
    w.Frames(1);
  }
  // WriteBoardDump adds one named entry to an object that is already open, so the braces are
  // supplied here.
  std::string Dump() {
    engine::JsonWriter out;
    out.BeginObject();
    WriteBoardDump(out);
    out.EndObject();
    return out.str();
  }
  TypeAction& board() { return w.board(); }

  BoardWorld w;
};

}  // namespace

TEST_F(BoardScene, EveryTileIsInViewBetweenTheTopBarAndTheBanner) {
  for (int r = 1; r < board().row - 1; ++r) {
    for (int c = 1; c < board().col - 1; ++c) {
      // Each tile is projected at two heights, -0.1 and its own toUpFind, with x and z unchanged,
      // so it has to fit the view at both.
      for (const float y : {-0.1F, w.Tile(r, c)->toUpFind}) {
        engine::Point3 p = w.Object(r, c)->transform().position();
        p.y = y;
        const engine::Point3 shown = w.camera->WorldToCanvas(p);
        EXPECT_GT(shown.x, 20.0F);
        EXPECT_LT(shown.x, 620.0F);
        EXPECT_GT(shown.y, 130.0F) << r << "," << c;
        EXPECT_LT(shown.y, 1030.0F) << r << "," << c;
      }
    }
  }
}

TEST_F(BoardScene, PressByCellGoesThroughTheRealPressOfThatTile) {
  std::string why;
  ASSERT_TRUE(PressCell(w.runtime, 3, 4, &why)) << why;
  EXPECT_FALSE(board().pos1.has_value());  // delivered with the next frame's input
  w.Frames(1);
  EXPECT_EQ(board().pos1, Vec2(3, 4));
  // Every tile of the board can be pressed where it is shown.
  for (int r = 1; r < board().row - 1; ++r) {
    // No frame runs inside these loops, so they check that each press is accepted, not what it
    // selects.
    for (int c = 1; c < board().col - 1; ++c) {
      EXPECT_TRUE(PressCell(w.runtime, r, c, &why)) << r << "," << c << ": " << why;
    }
  }
}

TEST_F(BoardScene, PressByCellRefusesMarginsRemovedTilesAndCoveredTiles) {
  std::string why;
  // Row 0 is margin, and column 20 lies outside the 14 columns altogether.
  EXPECT_FALSE(PressCell(w.runtime, 0, 3, &why));
  EXPECT_FALSE(PressCell(w.runtime, 3, 20, &why));
  w.Clear(5, 5);
  EXPECT_FALSE(PressCell(w.runtime, 5, 5, &why));
  EXPECT_EQ(why, "the tile in that cell is removed");

  engine::Scene& s = w.runtime.scene();
  engine::SceneObject& canvas = s.CreateUiObject("Canvas", nullptr);
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& cover = s.CreateUiObject("Cover", &canvas.transform());
  engine::UiRect& rect = cover.transform().rect();
  // Anchors from 0 to 1 with no extra size stretch the image over the whole canvas, so it lies
  // above any cell that could be picked.
  rect.anchorMin = {0.0F, 0.0F};
  rect.anchorMax = {1.0F, 1.0F};
  rect.sizeDelta = {0.0F, 0.0F};
  cover.AddComponent<engine::Image>();
  s.FinishBuild(canvas);
  EXPECT_FALSE(PressCell(w.runtime, 3, 4, &why));
  EXPECT_EQ(why, "covered by Cover");
}

TEST_F(BoardScene, DumpDescribesTheCellsTheSelectionAndTheHint) {
  const std::string before = Dump();
  EXPECT_NE(before.find("\"board\":{\"rows\":10,\"cols\":14,\"faces\":[[-1,-1,"),
            std::string::npos);
  EXPECT_NE(before.find("\"states\":[[-1,-1,"), std::string::npos);
  // The 48 equals the number of pairs on this board: 8 x 12 inner cells hold 96 tiles.
  EXPECT_NE(before.find("\"selected\":null,\"hint\":null,\"number\":0,\"winValue\":48,"
                        "\"checkType\":1,\"isGameOver\":false,\"isPause\":false}"),
            std::string::npos);
  w.Press(3, 4);
  const std::string selected = Dump();
  EXPECT_NE(selected.find("\"selected\":[3,4]"), std::string::npos);
  // Find() has to run before found0 is read. Which pair it picks depends on the deal, so the
  // expected text is built from found0 and not written out.
  board().Find();
  const Vec2 a = *board().found0;
  const std::string hinted = Dump();
  EXPECT_NE(hinted.find("\"hint\":{\"found0\":[" + std::to_string(a.R) + "," + std::to_string(a.C) +
                        "],\"found1\":["),
            std::string::npos);
}

// A plain test without the fixture, since the fixture would put a board in the scene.
TEST(BoardSceneDump, WithoutABoardTheEntryIsNull) {
  engine::Runtime runtime{engine::Runtime::Config{}};
  engine::JsonWriter out;
  out.BeginObject();
  WriteBoardDump(out);
  out.EndObject();
  EXPECT_EQ(out.str(), "{\"board\":null}");
}
