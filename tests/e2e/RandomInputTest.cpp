// A long run of random input over every screen: taps anywhere, taps on buttons and cells,
// presses on tiles, the back key and window size changes, with the application services
// recorded. The board's invariants and the stored progress are checked after every step.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/BoardInvariants.h"
#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/LostScript.h"
#include "screens/PauseScript.h"
#include "screens/WinScript.h"
#include "tiles/Tessel.h"

namespace {

// The stored progress only ever grows, and stays in range.
struct ProgressWatch {
  int maxLevel = 1;
  std::map<std::string, int, std::less<>> stars;

  void Check(const engine::Prefs& prefs) {
    const int now = prefs.GetInt("maxlevel", 1);
    ASSERT_GE(now, maxLevel);
    ASSERT_LE(now, 100);
    maxLevel = now;
    for (const auto& [key, value] : prefs.entries()) {
      if (key.rfind("star", 0) != 0) {
        continue;
      }
      ASSERT_GE(value, 1) << key;
      ASSERT_LE(value, 3) << key;
      auto it = stars.find(key);
      if (it != stars.end()) {
        ASSERT_GE(value, it->second) << key;
        it->second = value;
      } else {
        stars.emplace(key, value);
      }
    }
  }
};

bool Shown(const engine::Component* c) { return GameDriver::Shown(c); }

TEST(RandomInput, EveryScreenSurvivesALongRunWithBoardAndProgressIntact) {
  engine::MemoryPrefs prefs;
  GameDriver::Options options;
  options.prefs = &prefs;
  options.seed = 11;
  GameDriver game(options);
  engine::HeadlessBackend window;
  std::mt19937 rng(20240611U);
  auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  game.Frames(2);  // the level cells are built on the first frame
  std::vector<std::string> names;
  for (const auto& [name, obj] : game.scene().tapNames()) {
    names.push_back(name);
  }
  ASSERT_GT(names.size(), 120U);  // every button and the hundred cells

  ProgressWatch progress;
  std::set<MainState::State> states;
  bool sawWin = false;
  bool sawLost = false;
  bool sawPause = false;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      game.Frames(1);
      CheckBoard(GameDriver::board(), MainState::state == MainState::State::Ingame ||
                                          MainState::state == MainState::State::GameOver);
      progress.Check(prefs);
      const MainCanvas& c = GameDriver::canvas();
      states.insert(MainState::state);
      sawWin = sawWin || GameDriver::Shown(c.winScript);
      sawLost = sawLost || GameDriver::Shown(c.lostScript);
      sawPause = sawPause || GameDriver::Shown(c.pauseScript);
    }
  };
  auto tapAny = [&] {
    game.Tap(names[static_cast<std::size_t>(roll(static_cast<int>(names.size())))]);
  };
  auto pressAny = [&] {
    const TypeAction& b = GameDriver::board();
    game.Press(1 + roll(b.row - 2), 1 + roll(b.col - 2));
  };
  // From wherever the chaos left the game, back into a level.
  auto intoLevel = [&] {
    if (Shown(GameDriver::canvas().pauseScript)) {
      game.Tap("PauseScript/UnPause");
    } else if (MainState::state == MainState::State::Home) {
      game.Tap("StartGameScript/ContinueClick");
    } else if (MainState::state == MainState::State::Select) {
      game.Tap("SelectLevelScript/" + std::to_string(1 + roll(Settings::GetMaxLevel())));
    } else if (Shown(GameDriver::canvas().winScript)) {
      game.Tap("WinScript/ContinueButton");
    } else if (Shown(GameDriver::canvas().lostScript)) {
      game.Tap("LostScript/TryAgainButton");
    }
  };

  enum class Phase { Chaos, Solve, Idle };
  struct Step {
    Phase phase;
    int frames;
  };
  // Random input everywhere, a level played through, random input, a level left to run
  // out while tiles are pressed at random, random input again.
  const Step plan[] = {{Phase::Chaos, 3000},
                       {Phase::Solve, 5000},
                       {Phase::Chaos, 3000},
                       {Phase::Idle, 11000},
                       {Phase::Chaos, 4000}};
  for (const Step& step : plan) {
    const std::uint64_t end = game.runtime().frame() + static_cast<std::uint64_t>(step.frames);
    while (game.runtime().frame() < end && !testing::Test::HasFatalFailure()) {
      const int pick = roll(100);
      const bool playing = MainState::state == MainState::State::Ingame && MainState::allowButton &&
                           !Shown(GameDriver::canvas().pauseScript);
      int wait = 1 + roll(12);
      if (step.phase == Phase::Chaos) {
        if (pick < 35) {
          tapAny();
        } else if (pick < 55) {
          const engine::Point2 p{static_cast<float>(roll(640)), static_cast<float>(roll(1136))};
          engine::input().PointerDown(p);
          engine::input().PointerUp(p);
        } else if (pick < 85) {
          pressAny();
        } else if (pick < 93) {
          game.Back();
        } else {
          window.Resize(200 + roll(1800), 200 + roll(1400));
        }
        wait = 1 + roll(30);
      } else if (!playing) {
        if (step.phase == Phase::Solve || !sawLost) {
          intoLevel();
        }
        wait = 20;
      } else if (step.phase == Phase::Solve && pick < 85) {
        if (const auto pair = FindPair(BoardView::Of(GameDriver::board()))) {
          game.Press(pair->first.r, pair->first.c);
          run(1);
          game.Press(pair->second.r, pair->second.c);
          wait = 25;
        }
      } else if (pick < 90) {
        pressAny();
      } else if (pick < 95) {
        game.Tap(pick % 2 == 0 ? "InGameScript/Find" : "InGameScript/ReNew");
      } else {
        game.Tap("InGameScript/Sound");
      }
      run(wait);
    }
  }
  EXPECT_TRUE(states.count(MainState::State::Home));
  EXPECT_TRUE(states.count(MainState::State::Select));
  EXPECT_TRUE(states.count(MainState::State::Ingame));
  EXPECT_TRUE(states.count(MainState::State::GameOver));
  EXPECT_TRUE(sawPause);
  EXPECT_TRUE(sawWin);
  EXPECT_TRUE(sawLost);
  // Exit and the links were recorded, not carried out.
  EXPECT_GT(game.app.quitCalls, 0);
  EXPECT_FALSE(game.app.urls().empty());
}

}  // namespace
