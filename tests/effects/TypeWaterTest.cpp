/*
 * Plays the tile entrance on a small board, frame by frame, and checks which of seven patterns
 * runs, when it opens the gate and where the tiles end up. The pattern comes from a counter kept
 * in Settings, so a test stores the counter before it calls AnimationTessel. That call already
 * performs the first step, and Frames supplies the later ones. Progress is read from the tile
 * transforms and from the static MainState::allowButton, which has to be closed by hand before a
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "EffectsFixture.h"
#include "effects/TypeWater.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "services/Settings.h"

namespace {

using engine::Point3;
using Cell = std::pair<int, int>;

constexpr Point3 kGrown{GameDefine::tesselNormalScale, GameDefine::tesselNormalScale,
                        GameDefine::tesselYScale};

// A board of 3 interior rows and 4 interior columns, tiles at their homes, entrance to come.
class EntranceTest : public EffectsTest {
 protected:
  EntranceTest() {
    engine::SceneObject& root = scene().CreateObject("board");
    registry_ = &root.AddComponent<MainObjControl>();
    builder_ = &root.AddComponent<CuberCreater>();
    water_ = &root.AddComponent<TypeWater>();
    builder_->numberRow = 5;
    builder_->numberCol = 6;
    // The outer ring, rows 0 and 4 and columns 0 and 5, keeps null tiles, so the loops here stay
    // inside it.
    builder_->listTessel.Resize(5, 6, nullptr);
    builder_->listPost.Resize(5, 6, Point3{});
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 4; ++c) {
        engine::SceneObject& tile = scene().CreateObject("tile", &root.transform());
        builder_->listTessel(r, c) = &tile;
        // Homes are centred on the origin: tile (1,1) belongs at (-1, -0.1, -1.5) and tile (3,4)
        // at (1, -0.1, 1.5).
        builder_->listPost(r, c) = {static_cast<float>(r) - 2.0F, -0.1F,
                                    static_cast<float>(c) - 2.5F};
        tile.transform().setLocalPosition({-100.0F, -100.0F, 0.0F});  // parked
      }
    }
    scene().FinishBuild(root);
    registry_->cubeCreater = builder_;
    Frames(1);
    // Static, so it outlives the fixture; left true, it would make StepsUntilGateOpens return 0 at
    // once.
    MainState::allowButton = false;
  }

  engine::Transform& Tile(int r, int c) { return builder_->listTessel(r, c)->transform(); }
  [[nodiscard]] Point3 Home(int r, int c) const { return builder_->listPost(r, c); }

  // Frames until the gate opens (the start counts as step 0), or -1.
  int StepsUntilGateOpens(int limit = 200) {
    for (int step = 0; step <= limit; ++step) {
      // Tested before a frame is run, so a gate opened by the starting call itself counts as 0.
      if (MainState::allowButton) {
        return step;
      }
      Frames(1);
    }
    return -1;
  }

  MainObjControl* registry_ = nullptr;
  CuberCreater* builder_ = nullptr;
  TypeWater* water_ = nullptr;
};

// Which pattern the first step shows, read from its set-up and its first visit.
int PatternShown(const engine::Transform& mid, const engine::Transform& firstRowLast,
                 const engine::Transform& lastRowFirst, Point3 midHome) {
  const Point3 p = mid.localPosition();
  if (p == Point3{0, 0, 0}) {
    return 0;
  }
  if (p == Point3{-100, -100, -100}) {
    return 1;
  }
  if (p == Point3{32, midHome.y, midHome.z}) {
    return 2;
  }
  if (p == Point3{-10, 0, -10}) {
    return 3;
  }
  if (p == Point3{midHome.x, midHome.y, 27}) {
    return 6;
  }
  // Patterns 4 and 5 both begin with the middle tile at scale zero, so the tile visited first
  // decides: the last one of row 1 for 4, the first one of row 3 for 5.
  if (mid.localScale() == Point3{0, 0, 0}) {
    if (firstRowLast.localScale().x > 0.0F) {
      return 4;
    }
    if (lastRowFirst.localScale().x > 0.0F) {
      return 5;
    }
  }
  return -1;
}

TEST_F(EntranceTest, StoredCounterPicksThePatternAndIsAdvancedFirst) {
  // The unset counter has to come first, before a case stores one. Of the counters tried, 0, 3 and
  // 5 name their own pattern, while 6, 7 and -3 give pattern 6. The stored value grows by one,
  // except that 7 goes back to 0.
  const struct {
    bool stored;
    int counter;
    int pattern;
    int storedAfter;
  } kCases[] = {
      {false, 0, 0, 1}, {true, 3, 3, 4}, {true, 5, 5, 6},
      {true, 6, 6, 7},  {true, 7, 6, 0}, {true, -3, 6, -2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("counter " + std::to_string(c.counter));
    if (c.stored) {
      Settings::SetTypeMove(c.counter);
    }
    MainState::allowButton = false;
    water_->AnimationTessel();
    EXPECT_EQ(Settings::GetTypeMove(), c.storedAfter);
    EXPECT_EQ(PatternShown(Tile(2, 2), Tile(1, 4), Tile(3, 1), Home(2, 2)), c.pattern);
    // Rejects both 0, a gate open from the start, and -1, a gate still shut at the limit.
    EXPECT_GE(StepsUntilGateOpens(), 1);
    Frames(120);  // let the tweens land before the next start
  }
}

TEST_F(EntranceTest, SnakeByRowsVisitsOddRowsRightToLeftAndEvenRowsLeftToRight) {
  Settings::SetTypeMove(4);
  water_->AnimationTessel();
  std::vector<Cell> order;
  auto collect = [&] {
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 4; ++c) {
        const Cell cell{r, c};
        // A tile counts as visited once its scale leaves zero. The scan runs row by row, so two
        // visits in one frame would be noted in scan order; the size check at each step rules that
        // out.
        if (Tile(r, c).localScale().x > 0.0F &&
            std::find(order.begin(), order.end(), cell) == order.end()) {
          order.push_back(cell);
        }
      }
    }
  };
  for (int step = 0; step < 12; ++step) {
    if (step > 0) {
      Frames(1);
    }
    collect();
    EXPECT_EQ(order.size(), static_cast<std::size_t>(step + 1)) << "one visit per frame";
    EXPECT_FALSE(MainState::allowButton);
  }
  const std::vector<Cell> expected = {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {2, 2},
                                      {2, 3}, {2, 4}, {3, 4}, {3, 3}, {3, 2}, {3, 1}};
  EXPECT_EQ(order, expected);
  Frames(1);
  EXPECT_TRUE(MainState::allowButton);
}

TEST_F(EntranceTest, EveryPatternOpensTheGateOnTimeAndBringsEveryTileHome) {
  const struct {
    int pattern;
    // 3 rows x 0.05 s is 9 frames and 3 x 0.1 s is 18; 4 columns x 0.13 s is 31.2 frames, hence
    // 32.
    int gateStep;      // 3x4 board, frames of 1/60 s
    bool stillMoving;  // some tile has not arrived when the gate opens
  } kCases[] = {
      {0, 9, true},    // 3 rows, 0.05 s apart
      {1, 12, false},  // 12 tiles set at once, one per frame
      {2, 32, true},   // 4 columns, 0.13 s apart
      {3, 12, true},  {4, 12, true}, {5, 12, true}, {6, 18, true},  // 3 rows, 0.1 s apart
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("Waiter" + std::to_string(c.pattern));
    Settings::SetTypeMove(c.pattern);
    MainState::allowButton = false;
    water_->AnimationTessel();
    EXPECT_EQ(StepsUntilGateOpens(), c.gateStep);

    bool allHome = true;
    for (int r = 1; r <= 3; ++r) {
      for (int col = 1; col <= 4; ++col) {
        // These two grow the tiles, so position alone would not show one that is unfinished.
        const bool grows = c.pattern == 4 || c.pattern == 5;
        allHome = allHome && Tile(r, col).localPosition() == Home(r, col) &&
                  (!grows || Tile(r, col).localScale() == kGrown);
      }
    }
    // Works both ways: with stillMoving set, at least one tile must still be short of its end.
    EXPECT_EQ(allHome, !c.stillMoving);

    Frames(60);
    for (int r = 1; r <= 3; ++r) {
      for (int col = 1; col <= 4; ++col) {
        SCOPED_TRACE("tile " + std::to_string(r) + "," + std::to_string(col));
        EXPECT_EQ(Tile(r, col).localPosition(), Home(r, col));
        if (c.pattern == 4 || c.pattern == 5) {
          EXPECT_EQ(Tile(r, col).localScale(), kGrown);
        }
      }
    }
  }
}

TEST_F(EntranceTest, PausedGameHoldsThePatternAndItsTweens) {
  Settings::SetTypeMove(0);
  engine::time().setTimeScale(0.0F);
  Frames(1);
  water_->AnimationTessel();
  Frames(120);
  EXPECT_FALSE(MainState::allowButton);
  EXPECT_EQ(Tile(3, 4).localPosition(), (Point3{0, 0, 0}));
  engine::time().setTimeScale(1.0F);
  // The full 9 steps of pattern 0 remain, so the 120 paused frames used up none of its waits.
  EXPECT_EQ(StepsUntilGateOpens(), 9);
}

}  // namespace
