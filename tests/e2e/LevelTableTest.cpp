// Every level's set-up, and the stored progress across a restart of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "platform/backends/desktop/FilePrefs.h"
#include "screens/InGameScript.h"
#include "screens/ItemUnit.h"
#include "screens/SelectLevelScript.h"
#include "screens/StarLevelControl.h"
#include "screens/StartGameScript.h"

namespace {

// Which entrance pattern the tiles show right after a level start, read from where the
// pattern's set-up put them (row 2, column 2 is not visited in the first step of any).
int EntrancePattern() {
  const CuberCreater& b = *MainObjControl::main->cubeCreater;
  // R and C are the last inner row and column; the outer ring of the grid is a margin, so the
  // corners looked at are (1, C) and (R, 1).
  const int R = b.numberRow - 2;
  const int C = b.numberCol - 2;
  auto pos = [&](int r, int c) { return b.listTessel(r, c)->transform().localPosition(); };
  auto scale = [&](int r, int c) { return b.listTessel(r, c)->transform().localScale().x; };
  const engine::Point3 home = b.listPost(2, 2);
  // Patterns 4 and 5 both begin with this tile at scale zero. They differ in the corner that
  // already has some size: (1, C) for 4, (R, 1) for 5.
  if (scale(2, 2) == 0.0F) {
    return scale(1, C) > 0.0F ? 4 : (scale(R, 1) > 0.0F ? 5 : -1);
  }
  const engine::Point3 p = pos(2, 2);
  if (p == engine::Point3{0.0F, 0.0F, 0.0F}) {
    return 0;
  }
  if (p == engine::Point3{-100.0F, -100.0F, -100.0F}) {
    return pos(1, 1) == b.listPost(1, 1) ? 1 : -1;
  }
  // Pattern 2 moves a tile along x only, so y and z must still be those of its final post; pattern
  // 6 below does the same along z. The comparisons are exact, so they hold only before a tween has
  // moved the tile.
  if (p == engine::Point3{2.0F + 30.0F, home.y, home.z}) {
    return 2;
  }
  if (p == engine::Point3{-10.0F, 0.0F, -10.0F}) {
    return 3;
  }
  if (p == engine::Point3{home.x, home.y, 2.0F + 25.0F}) {
    return 6;
  }
  return -1;
}

TEST(LevelTable, EveryLevelStartsWithItsFacesShiftModeTimeAndEntrancePattern) {
  GameDriver game;
  game.Frames(2);
  for (int level = 1; level <= 100; ++level) {
    // Level 1 gives 0, level 9 gives 8 and level 10 gives -1, so a hundred levels go through the
    // ten values ten times.
    SCOPED_TRACE("level " + std::to_string(level));
    // The pattern follows the stored counter, whatever the level: try every kind of value.
    const int counter = level % 10 - 1;  // -1 .. 8
    // Both values must be stored before the reset, which starts the level from them. No frame runs
    // between the reset and the checks, so the tiles are still where the set-up put them.
    Settings::SetTypeMove(counter);
    Settings::SetLevel(level);
    GameDriver::canvas().Reset(true);  // the path of restart, try again and next level

    // Stored values 0 to 5 pick the pattern of that number; -1, 6, 7 and 8 all end up as pattern
    // 6.
    const int expectedPattern = counter >= 0 && counter <= 5 ? counter : 6;
    EXPECT_EQ(EntrancePattern(), expectedPattern);
    // The start also moves the counter on: -1 becomes 0, 6 becomes 7, and both 7 and 8 wrap to 0.
    EXPECT_EQ(Settings::GetTypeMove(), counter >= 7 ? 0 : counter + 1);

    // Level 1 has 16 faces; from level 20 on the count stays at 35.
    const int faceCount = std::min(level + 15, 35);
    std::map<int, int> faces;
    for (const int f : BoardView::Of(GameDriver::board()).faces) {
      if (f >= 0) {
        ++faces[f];
      }
    }
    EXPECT_EQ(static_cast<int>(faces.size()), faceCount);
    // The map is ordered, so its last key is the highest face. Together with the size check and f
    // >= 0 this proves that the faces are exactly 0 to faceCount - 1, with no gaps.
    EXPECT_LT(faces.rbegin()->first, faceCount);
    for (const auto& [face, n] : faces) {
      // Tiles leave in pairs, so an odd count would leave a tile that can never be removed.
      EXPECT_EQ(n % 2, 0) << "face " << face;
    }
    // The mode runs from 1 to 7 and never is 0: level 7 gives 7, level 8 gives 1, level 14 gives
    // 7.
    EXPECT_EQ(GameDriver::board().checkType, level % 7 == 0 ? 7 : level % 7);
    // Level 1 gets 166 and level 30 reaches the floor of 108, which holds for all later levels.
    EXPECT_EQ(GameDriver::timer().duration, std::max(108.0F, 168.0F - 2.0F * level));
    EXPECT_TRUE(GameDriver::timer().running);
    EXPECT_EQ(MainState::state, MainState::State::Ingame);
    EXPECT_EQ(GameDriver::canvas().inGameScript->findInt, 3);
    // Let the entrance and its last tweens end before the next start.
    game.WaitForInput();
    game.Frames(60);
  }
}

int FilledStars(const ItemUnit& cell) {
  int n = 0;
  for (const StarLevelControl* s : {cell.star1, cell.star2, cell.star3}) {
    // A star counts only if its slot is active too, since the star object keeps its own active
    // flag inside a hidden slot.
    n += s->gameObject().activeSelf() && s->starObj->activeSelf() ? 1 : 0;
  }
  return n;
}

bool SlotsShown(const ItemUnit& cell) {
  return cell.star1->gameObject().activeSelf() && cell.star2->gameObject().activeSelf() &&
         cell.star3->gameObject().activeSelf();
}

TEST(StoredProgress, SurvivesARestartOfTheProgram) {
  const std::string path = std::string(TESSIT_BINARY_DIR) + "/e2e-progress.prefs";
  // A run that stopped at a failed assertion may have left its file behind, and old progress would
  // spoil the checks on level 2 and star1.
  std::remove(path.c_str());
  {
    engine::FilePrefs prefs(path, nullptr);
    prefs.Load();
    // Declared after the store it points to, so it is destroyed first; both are gone before the
    // second run opens the same path.
    GameDriver game({&prefs});
    game.StartLevelFromSelect(1);
    ASSERT_TRUE(ClearLevel(game));
    game.Frames(120);
    // Set after the last level start of this run, so the stored value is known to be 4 whatever
    // the starts made of it.
    prefs.SetInt("typemove", 4);
    prefs.Flush();
  }
  engine::FilePrefs prefs(path, nullptr);
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("maxlevel"), 2);
  EXPECT_EQ(prefs.GetInt("star1"), 3);
  GameDriver game({&prefs});
  game.Frames(2);
  game.TapAndSettle("StartGameScript/StartPlayGame");
  const auto& cells = GameDriver::canvas().selectLevelScript->listUnit;
  ASSERT_EQ(cells.size(), 100U);
  EXPECT_EQ(FilledStars(*cells[0]), 3);
  EXPECT_TRUE(cells[1]->openObj->activeSelf());
  EXPECT_FALSE(cells[1]->star1->gameObject().activeSelf());  // the newest level: no stars yet
  EXPECT_TRUE(cells[2]->lockObj->activeSelf());
  EXPECT_FALSE(cells[2]->enabled());
  // Level 3 is locked, so the tap must leave the select screen open; the same tap on level 2 then
  // starts it.
  game.TapAndSettle("SelectLevelScript/3");
  EXPECT_EQ(MainState::state, MainState::State::Select);
  game.TapAndSettle("SelectLevelScript/2");
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(Settings::GetLevel(), 2);
  EXPECT_EQ(Settings::GetTypeMove(), 5);  // the counter went on from its stored value
  std::remove(path.c_str());
}

TEST(StoredProgress, CellsFollowTheStoreOfTheRun) {
  struct Case {
    int maxLevel;
    std::map<int, int> stars;  // stored star entries
    // Per cell: -1 locked, 0 open without stars, 1..3 filled stars.
    std::map<int, int> expect;
  };
  // In the second case cell 3 shows its stored 2, cell 4 is passed but has no entry and shows 1,
  // cell 5 is the newest and shows none. In the third, cell 100 shows none despite its stored 3,
  // because it is the newest.
  const Case cases[] = {
      {1, {}, {{1, 0}, {2, -1}, {100, -1}}},
      {5, {{3, 2}}, {{3, 2}, {4, 1}, {5, 0}, {6, -1}}},
      {100, {{100, 3}, {50, 1}}, {{1, 1}, {50, 1}, {99, 1}, {100, 0}}},
  };
  for (const Case& k : cases) {
    // Each case gets its own store, filled before the driver starts, because the cells are built
    // from it on the first frame.
    engine::MemoryPrefs prefs;
    prefs.SetInt("maxlevel", k.maxLevel);
    for (const auto& [level, n] : k.stars) {
      prefs.SetInt(Settings::StarKey(level), n);
    }
    GameDriver game({&prefs});
    game.Frames(2);
    const auto& cells = GameDriver::canvas().selectLevelScript->listUnit;
    for (const auto& [level, want] : k.expect) {
      const ItemUnit& cell = *cells[static_cast<std::size_t>(level - 1)];
      SCOPED_TRACE("max " + std::to_string(k.maxLevel) + " cell " + std::to_string(level));
      EXPECT_EQ(cell.index, level);
      if (want < 0) {
        EXPECT_TRUE(cell.lockObj->activeSelf());
        EXPECT_FALSE(cell.openObj->activeSelf());
        EXPECT_FALSE(cell.enabled());
        EXPECT_FALSE(cell.star1->gameObject().activeSelf());
      } else if (want == 0) {
        EXPECT_TRUE(cell.openObj->activeSelf());
        EXPECT_FALSE(cell.star1->gameObject().activeSelf());
      } else {
        EXPECT_TRUE(SlotsShown(cell));
        EXPECT_EQ(FilledStars(cell), want);
      }
    }
    if (k.maxLevel == 5) {
      EXPECT_EQ(prefs.GetInt("star4"), 1);  // read for the cell, created with 1
    }
  }
}

}  // namespace
