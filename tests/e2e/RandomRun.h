#pragma once
// A long run of random input over every screen: taps anywhere, taps on buttons and cells,
// presses on tiles, the back key and window size changes, and taps that race transitions (two
// buttons inside one bounce, a pause or back key as the last pair bursts or the clock runs
// out, the back key during a fade), with the application services recorded. After every
// frame the board's invariants, the stored progress and the screens' invariants are checked.
// The test suite runs it briefly; the soak runs it for a million frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "e2e/BoardInvariants.h"
#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "screens/LostScript.h"
#include "screens/PauseScript.h"
#include "screens/WinScript.h"
#include "tiles/Tessel.h"

namespace random_run {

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

// What must hold of the screens whatever the player does.
struct ScreenWatch {
  std::vector<engine::RoutineHandle> clocks;  // clock routines seen and still running

  void Check(const MainCanvas& c, bar& timer, std::size_t materialBound) {
    const bool paused = GameDriver::Shown(c.pauseScript);
    ASSERT_EQ(engine::time().timeScale() == 0.0F, paused) << "time frozen without the pause panel";
    const bool win = GameDriver::Shown(c.winScript);
    const bool lost = GameDriver::Shown(c.lostScript);
    ASSERT_FALSE(win && lost);
    if (paused) {
      ASSERT_EQ(MainState::state, MainState::State::Ingame) << "pause over an ended level";
      ASSERT_FALSE(win || lost) << "pause over an end panel";
    }
    if (win || lost) {
      ASSERT_EQ(MainState::state, MainState::State::GameOver) << (win ? "win" : "lost");
    }
    if (timer.timeRun.valid() &&
        std::find(clocks.begin(), clocks.end(), timer.timeRun) == clocks.end()) {
      clocks.push_back(timer.timeRun);
    }
    std::erase_if(clocks, [&](engine::RoutineHandle h) { return !timer.IsRunning(h); });
    ASSERT_LE(clocks.size(), 1U) << "two clocks";
    ASSERT_LE(MatControl::MadeCount(), materialBound) << "face materials leak";
  }
};

struct Stats {
  std::set<MainState::State> states;
  bool sawWin = false;
  bool sawLost = false;
  bool sawPause = false;
};

enum class Phase { Chaos, Solve, Idle };
struct Step {
  Phase phase;
  int frames;
};

// Random input everywhere, a level played through, random input, a level left to run out while
// tiles are pressed at random, random input again.
inline constexpr Step kPlan[] = {{Phase::Chaos, 3000},
                                 {Phase::Solve, 5000},
                                 {Phase::Chaos, 3000},
                                 {Phase::Idle, 11000},
                                 {Phase::Chaos, 4000}};

// Runs the plan over and over until `totalFrames` have passed (at least once through).
inline Stats Run(GameDriver& game, engine::Prefs& prefs, std::uint64_t totalFrames,
                 std::uint32_t inputSeed) {
  engine::HeadlessBackend window;
  std::mt19937 rng(inputSeed);
  auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  game.Frames(2);  // the level cells are built on the first frame
  std::vector<std::string> names;
  for (const auto& [name, obj] : game.scene().tapNames()) {
    names.push_back(name);
  }
  EXPECT_GT(names.size(), 120U);  // every button and the hundred cells

  // Each face has at most as many tiles as the fewest-face level deals of it.
  const TypeAction& board = GameDriver::board();
  const int pairsPerFace =
      (board.winValue + CuberCreater::FaceCount(1) - 1) / CuberCreater::FaceCount(1);
  const auto materialBound =
      static_cast<std::size_t>(CuberCreater::FaceCount(100) * 2 * pairsPerFace);

  ProgressWatch progress;
  ScreenWatch screens;
  Stats stats;
  bool lostThisRound = false;
  auto run = [&](int frames) {
    for (int i = 0; i < frames && !testing::Test::HasFatalFailure(); ++i) {
      game.Frames(1);
      const MainCanvas& c = GameDriver::canvas();
      CheckBoard(GameDriver::board(), MainState::state == MainState::State::Ingame ||
                                          MainState::state == MainState::State::GameOver);
      progress.Check(prefs);
      screens.Check(c, GameDriver::timer(), materialBound);
      stats.states.insert(MainState::state);
      stats.sawWin = stats.sawWin || GameDriver::Shown(c.winScript);
      lostThisRound = lostThisRound || GameDriver::Shown(c.lostScript);
      stats.sawLost = stats.sawLost || lostThisRound;
      stats.sawPause = stats.sawPause || GameDriver::Shown(c.pauseScript);
    }
  };
  auto tapAny = [&] {
    game.Tap(names[static_cast<std::size_t>(roll(static_cast<int>(names.size())))]);
  };
  // A button that shows now, or none.
  auto shownButton = [&]() -> std::string {
    std::vector<const std::string*> shown;
    for (const auto& [name, obj] : game.scene().tapNames()) {
      if (obj->activeInHierarchy()) {
        shown.push_back(&name);
      }
    }
    return shown.empty() ? std::string()
                         : *shown[static_cast<std::size_t>(roll(static_cast<int>(shown.size())))];
  };
  auto pressAny = [&] {
    const TypeAction& b = GameDriver::board();
    game.Press(1 + roll(b.row - 2), 1 + roll(b.col - 2));
  };
  auto pauseOrBack = [&] {
    if (roll(2) == 0) {
      game.Tap("InGameScript/Pause");
    } else {
      game.Back();
    }
  };
  // Taps that race a transition under way.
  auto race = [&] {
    switch (roll(3)) {
      case 0:  // two home buttons inside one bounce, in either order
        if (MainState::state == MainState::State::Home) {
          const bool continueFirst = roll(2) == 0;
          game.Tap(continueFirst ? "StartGameScript/ContinueClick"
                                 : "StartGameScript/StartPlayGame");
          run(roll(7));
          game.Tap(continueFirst ? "StartGameScript/StartPlayGame"
                                 : "StartGameScript/ContinueClick");
          break;
        }
        [[fallthrough]];
      case 1: {  // two shown buttons inside one bounce
        const std::string a = shownButton();
        if (!a.empty()) {
          game.Tap(a);
          run(roll(7));
          const std::string b = shownButton();
          if (!b.empty()) {
            game.Tap(b);
          }
        }
        break;
      }
      default: {  // the back key while a fade runs
        const std::string a = shownButton();
        if (!a.empty()) {
          game.Tap(a);
          run(roll(25));
        }
        game.Back();
        break;
      }
    }
  };
  // From wherever the chaos left the game, back into a level.
  auto intoLevel = [&] {
    if (GameDriver::Shown(GameDriver::canvas().pauseScript)) {
      game.Tap("PauseScript/UnPause");
    } else if (MainState::state == MainState::State::Home) {
      game.Tap("StartGameScript/ContinueClick");
    } else if (MainState::state == MainState::State::Select) {
      game.Tap("SelectLevelScript/" + std::to_string(1 + roll(Settings::GetMaxLevel())));
    } else if (GameDriver::Shown(GameDriver::canvas().winScript)) {
      game.Tap("WinScript/ContinueButton");
    } else if (GameDriver::Shown(GameDriver::canvas().lostScript)) {
      game.Tap("LostScript/TryAgainButton");
    }
  };

  std::uint64_t done = 0;
  while (done < totalFrames && !testing::Test::HasFatalFailure()) {
    bool pausedAtTheEnd = false;
    lostThisRound = false;
    for (const Step& step : kPlan) {
      const std::uint64_t start = game.runtime().frame();
      const std::uint64_t end = start + static_cast<std::uint64_t>(step.frames);
      while (game.runtime().frame() < end && !testing::Test::HasFatalFailure()) {
        const int pick = roll(100);
        const bool playing = MainState::state == MainState::State::Ingame &&
                             MainState::allowButton &&
                             !GameDriver::Shown(GameDriver::canvas().pauseScript);
        int wait = 1 + roll(12);
        if (step.phase == Phase::Chaos) {
          if (pick < 30) {
            tapAny();
          } else if (pick < 48) {
            const engine::Point2 p{static_cast<float>(roll(640)), static_cast<float>(roll(1136))};
            engine::input().PointerDown(p);
            engine::input().PointerUp(p);
          } else if (pick < 78) {
            pressAny();
          } else if (pick < 85) {
            game.Back();
          } else if (pick < 93) {
            race();
          } else {
            window.Resize(200 + roll(1800), 200 + roll(1400));
          }
          wait = 1 + roll(30);
        } else if (!playing) {
          if (step.phase == Phase::Solve || !lostThisRound) {
            intoLevel();
          }
          wait = 20;
        } else if (step.phase == Phase::Solve && pick < 85) {
          if (const auto pair = FindPair(BoardView::Of(GameDriver::board()))) {
            // The last pair: a pause or the back key just before or as it bursts.
            const bool last = GameDriver::board().number == GameDriver::board().winValue - 1;
            const int raceAt = last && roll(2) == 0 ? roll(18) : -1;
            if (raceAt == 0) {
              pauseOrBack();
            }
            game.Press(pair->first.r, pair->first.c);
            run(1);
            game.Press(pair->second.r, pair->second.c);
            if (raceAt > 0) {
              run(raceAt);
              pauseOrBack();
            }
            wait = 25;
          }
        } else if (step.phase == Phase::Idle && !pausedAtTheEnd && GameDriver::timer().running &&
                   GameDriver::timer().duration - GameDriver::timer().timer < 0.4F) {
          pauseOrBack();  // as the clock runs out
          pausedAtTheEnd = true;
        } else if (pick < 90) {
          pressAny();
        } else if (pick < 95) {
          game.Tap(pick % 2 == 0 ? "InGameScript/Find" : "InGameScript/ReNew");
        } else {
          game.Tap("InGameScript/Sound");
        }
        run(wait);
      }
      done += game.runtime().frame() - start;
    }
  }
  return stats;
}

}  // namespace random_run
