// A bot that plays levels 1 to 100 in a row on the real main scene, through the player's
// inputs: tile presses at the tiles' places on the screen and taps on the buttons by name.
// It presses a pair's two tiles in one frame, one after the other, and waits only where the
// game makes it wait: the fade and the entrance before a level, a dead board until the burst
// that reshuffles it, the last burst, the win panel's slide and stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/BoardInvariants.h"
#include "e2e/GameDriver.h"
#include "e2e/PairSolver.h"
#include "screens/InGameScript.h"
#include "screens/WinScript.h"

namespace {

constexpr int kLastLevel = 100;
// Frames one level may take: far more than the entrance, the 48 pairs and the win panel
// need.
constexpr int kLevelFrames = 3000;

class LevelBot {
 public:
  explicit LevelBot(GameDriver& game) : game_(game) {}

  // One frame, then the board's invariants.
  void Step() {
    game_.Frames(1);
    const MainState::State s = MainState::state;
    CheckBoard(GameDriver::board(),
               s == MainState::State::Ingame || s == MainState::State::GameOver);
  }
  template <class F>
  bool StepUntil(F&& done, int limit) {
    for (int i = 0; i < limit && !testing::Test::HasFatalFailure(); ++i) {
      if (done()) {
        return true;
      }
      Step();
    }
    return done();
  }
  // Taps the named button as soon as nothing covers it.
  bool TapWhenFree(std::string_view name) {
    std::string why;
    const bool tapped = StepUntil([&] { return game_.Tap(name, &why); }, 120);
    EXPECT_TRUE(tapped) << name << ": " << why;
    return tapped;
  }
  // Waits until `level` is in play with the input gate open and every tile has landed on
  // its cell (the gate opens while the last tiles of some entrances are still flying in).
  bool WaitForLevel(int level) {
    const bool ready = StepUntil(
        [level] {
          return MainState::state == MainState::State::Ingame && MainState::allowButton &&
                 Settings::GetLevel() == level && Landed();
        },
        kLevelFrames);
    EXPECT_TRUE(ready) << "level " << level << " never opened for play";
    return ready;
  }

  // Plays the level on the screen until its win panel opens; false when it never does.
  bool ClearLevel() {
    const TypeAction& b = GameDriver::board();
    for (int i = 0; i < kLevelFrames && !testing::Test::HasFatalFailure(); ++i) {
      if (GameDriver::Shown(GameDriver::canvas().winScript)) {
        const InGameScript& panel = *GameDriver::canvas().inGameScript;
        hints += 3 - panel.findInt;
        reshuffles += 3 - panel.renewInt;
        return true;
      }
      if (!Act()) {
        return false;
      }
      Step();
    }
    ADD_FAILURE() << "the board is not cleared: " << b.number << " of " << b.winValue
                  << " pairs; last refused press " << refused_;
    return false;
  }

  // From the win panel to the next level: the buttons come after the slide and the stars.
  bool NextLevel(int level) {
    const WinScript& win = *GameDriver::canvas().winScript;
    return StepUntil([&] { return win.allowButton; }, 300) &&
           TapWhenFree("WinScript/ContinueButton") && WaitForLevel(level + 1);
  }

  // Hints and reshuffles spent over all levels.
  int hints = 0;
  int reshuffles = 0;

 private:
  static bool Landed() {
    const TypeAction& b = GameDriver::board();
    for (int r = 1; r < b.row - 1; ++r) {
      for (int c = 1; c < b.col - 1; ++c) {
        const engine::Point3 at = (*b.listTessel)(r, c)->transform().localPosition();
        if (at.x != b.POS(r, c).x || at.z != b.POS(r, c).z) {
          return false;
        }
      }
    }
    return true;
  }

  // The presses or the tap for the coming frame; false when the board is stuck for good.
  bool Act() {
    const TypeAction& b = GameDriver::board();
    const BoardView v = BoardView::Of(b);
    if (b.pos1) {
      // A tile is up: a partner it links with, or the tile again to drop it when it has none
      // (a reshuffle may have changed the board under it).
      const Cell a{b.pos1->R, b.pos1->C};
      bool linked = false;
      for (int i = 0; i < v.rows * v.cols; ++i) {
        const Cell p{i / v.cols, i % v.cols};
        if (v.Face(p.r, p.c) == v.Face(a.r, a.c) && Linkable(v, a, p)) {
          linked = true;
          if (Press(p)) {
            return true;
          }
        }
      }
      if (!linked) {
        Press(a);
      }
      return true;
    }
    // The solver's answer depends on the faces alone: a board it found without a pair is
    // not searched again until it changes.
    if (v.faces != deadFaces_ && PressAnyPair(v)) {
      return true;
    }
    if (!found_) {
      deadFaces_ = v.faces;
    }
    int live = 0;
    for (const int f : v.faces) {
      live += f >= 0 ? 1 : 0;
    }
    // Pairs still bursting (the burst of each reshuffles a dead board), or every pair's
    // tiles covered for now.
    if (live < 2 * (b.winValue - b.number) || found_) {
      return true;
    }
    // A board the game takes for playable and the tests' solver does not: a hint, then a
    // reshuffle, as a player would. A tap while the button still bounces from the last one
    // is ignored, so it is tapped until the board changes.
    const InGameScript& panel = *GameDriver::canvas().inGameScript;
    if (panel.findInt > 0 || panel.renewInt > 0) {
      game_.Tap(panel.findInt > 0 ? "InGameScript/Find" : "InGameScript/ReNew");
      return true;
    }
    ADD_FAILURE() << "no pair, no hint and no reshuffle left";
    return false;
  }

  // Presses a tile of the first removable pair, in row order, that the game lets through: a
  // tile can be hidden for a moment behind a removed tile rising before its burst.
  bool PressAnyPair(const BoardView& v) {
    found_ = false;
    const int n = v.rows * v.cols;
    for (int i = 0; i < n; ++i) {
      const int f = v.faces[static_cast<std::size_t>(i)];
      for (int j = i + 1; f >= 0 && j < n; ++j) {
        const Cell a{i / v.cols, i % v.cols};
        const Cell b{j / v.cols, j % v.cols};
        if (v.faces[static_cast<std::size_t>(j)] == f && Linkable(v, a, b)) {
          found_ = true;
          if (Press(a)) {
            Press(b);  // in the same frame: two taps, one after the other
            return true;
          }
        }
      }
    }
    return false;
  }

  // False when the game refuses the press (the tile covered, or off the screen).
  bool Press(Cell cell) {
    std::string why;
    if (game_.Press(cell.r, cell.c, &why)) {
      return true;
    }
    refused_ = std::to_string(cell.r) + "," + std::to_string(cell.c) + ": " + why;
    return false;
  }

  GameDriver& game_;
  bool found_ = false;          // the last search saw a removable pair
  std::vector<int> deadFaces_;  // the last board the search found no pair on
  std::string refused_ = "none";
};

TEST(HundredLevels, ABotClearsLevelsOneToAHundredInARowWithTheBoardIntactEveryFrame) {
  engine::MemoryPrefs prefs;
  GameDriver::Options options;
  options.prefs = &prefs;
  options.seed = 100;
  GameDriver game(options);
  LevelBot bot(game);

  bot.Step();
  bot.Step();  // the home screen is up
  ASSERT_TRUE(bot.TapWhenFree("StartGameScript/ContinueClick"));
  ASSERT_TRUE(bot.WaitForLevel(1));
  for (int level = 1; level <= kLastLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(bot.ClearLevel());
    const int stars = prefs.GetInt("star" + std::to_string(level), 0);
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    EXPECT_EQ(prefs.GetInt("maxlevel", 0), std::min(level + 1, kLastLevel));
    if (level < kLastLevel) {
      ASSERT_TRUE(bot.NextLevel(level));
    }
  }
  // The last win plays out; nothing is unlocked past a hundred.
  ASSERT_TRUE(bot.StepUntil([] { return GameDriver::canvas().winScript->allowButton; }, 300));
  EXPECT_EQ(prefs.GetInt("maxlevel", 0), kLastLevel);
  for (int level = 1; level <= kLastLevel; ++level) {
    const int stars = prefs.GetInt("star" + std::to_string(level), 0);
    EXPECT_TRUE(stars >= 1 && stars <= 3) << "level " << level << ": " << stars;
  }
  RecordProperty("frames", static_cast<int>(game.runtime().frame()));
  RecordProperty("hints", bot.hints);
  RecordProperty("reshuffles", bot.reshuffles);
}

}  // namespace
