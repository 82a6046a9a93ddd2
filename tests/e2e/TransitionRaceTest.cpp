// Player paths that race one transition against another: a pause landing over an end panel,
// two home buttons inside one bounce, restarts over and over, and stored levels far out of
// range.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"
#include "screens/InGameScript.h"
#include "screens/ItemUnit.h"
#include "screens/LostScript.h"
#include "screens/PauseScript.h"
#include "screens/SelectLevelScript.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "tiles/Tessel.h"

namespace {

// Leaves the level in play with one touching pair, (1, 1) and (1, 2), as after all the others.
void LeaveOnePair() {
  TypeAction& board = GameDriver::board();
  for (int r = 1; r < board.row - 1; ++r) {
    for (int c = 1; c < board.col - 1; ++c) {
      if (r == 1 && c <= 2) {
        continue;
      }
      board.TileAt(Vec2(r, c))->SetDie();
      board.ObjectAt(Vec2(r, c))->SetActive(false);
      board.map(r, c) = false;
    }
  }
  board.TileAt(Vec2(1, 2))->index = board.TileAt(Vec2(1, 1))->index;
  board.number = board.winValue - 1;
}

// What must hold of the pause whenever a frame ends.
void CheckPause() {
  const MainCanvas& c = GameDriver::canvas();
  const bool paused = GameDriver::Shown(c.pauseScript);
  ASSERT_EQ(engine::time().timeScale() == 0.0F, paused);
  if (paused) {
    ASSERT_EQ(MainState::state, MainState::State::Ingame);
    ASSERT_FALSE(GameDriver::Shown(c.winScript) || GameDriver::Shown(c.lostScript));
  }
}

void Play(GameDriver& game, int frames) {
  for (int i = 0; i < frames && !testing::Test::HasFatalFailure(); ++i) {
    game.Frames(1);
    CheckPause();
  }
}

enum class Ending { LastPairBursts, ClockRunsOut };

// A pause asked for (button or back key) at any moment around the end of a level, the frame
// of the end included: it lands only while the level is still in play, the end panel never
// shows over a frozen game, and from it the game goes home and on to the next level.
TEST(TransitionRace, APauseRacingTheEndOfALevelNeverFreezesTheGame) {
  GameDriver game;
  game.Frames(2);
  const MainCanvas& c = GameDriver::canvas();
  for (const Ending ending : {Ending::LastPairBursts, Ending::ClockRunsOut}) {
    for (const bool byKey : {false, true}) {
      for (int lead = 0; lead < 26 && !testing::Test::HasFatalFailure(); ++lead) {
        SCOPED_TRACE(std::to_string(static_cast<int>(ending)) + (byKey ? " key " : " button ") +
                     std::to_string(lead));
        game.TapAndSettle("StartGameScript/ContinueClick");
        game.WaitForInput();
        auto pause = [&] {
          if (byKey) {
            game.Back();
          } else {
            ASSERT_TRUE(game.Tap("InGameScript/Pause"));
          }
        };
        if (ending == Ending::LastPairBursts) {
          LeaveOnePair();
          ASSERT_TRUE(game.Press(1, 1));
          Play(game, 2);
          pause();
          Play(game, lead);
          game.Press(1, 2);  // ignored if the pause has landed
        } else {
          game.WaitForCountdown();
          GameDriver::timer().timer = GameDriver::timer().duration - 25.0F / 60.0F;
          Play(game, 25 - lead);
          pause();
        }
        Play(game, 60);
        if (GameDriver::Shown(c.pauseScript)) {
          game.Tap("PauseScript/UnPause");
          Play(game, GameDriver::kSettle);
          if (ending == Ending::LastPairBursts) {
            if (!GameDriver::board().pos1) {
              game.Press(1, 1);
              Play(game, 2);
            }
            game.Press(1, 2);
          }
          Play(game, 60);
        }
        ASSERT_EQ(MainState::state, MainState::State::GameOver);
        const engine::Component* panel = c.lostScript;
        if (ending == Ending::LastPairBursts) {
          panel = c.winScript;
        }
        ASSERT_TRUE(GameDriver::Shown(panel));
        game.Back();
        Play(game, GameDriver::kSettle);
        ASSERT_EQ(MainState::state, MainState::State::Home);
        ASSERT_EQ(engine::time().timeScale(), 1.0F);
      }
    }
  }
}

// Whatever froze the game, leaving the screen through the reset lets time run again.
TEST(TransitionRace, EveryScreenResetLetsTimeRunAgain) {
  GameDriver game;
  game.Frames(2);
  for (const bool isContinue : {false, true}) {
    engine::time().setTimeScale(0.0F);
    GameDriver::canvas().Reset(isContinue);
    EXPECT_EQ(engine::time().timeScale(), 1.0F) << isContinue;
  }
  game.WaitForInput();
}

// Two home buttons tapped inside one bounce: only the first transition happens.
TEST(TransitionRace, TwoHomeButtonsInsideOneBounceMakeOneTransition) {
  struct Case {
    const char* first;
    const char* second;
    MainState::State then;
  };
  for (const Case& k : {Case{"StartGameScript/ContinueClick", "StartGameScript/StartPlayGame",
                             MainState::State::Ingame},
                        Case{"StartGameScript/StartPlayGame", "StartGameScript/ContinueClick",
                             MainState::State::Select}}) {
    SCOPED_TRACE(k.first);
    GameDriver game;
    game.Frames(2);
    ASSERT_TRUE(game.Tap(k.first));
    game.Frames(2);
    ASSERT_TRUE(game.Tap(k.second));
    game.Frames(GameDriver::kSettle + 10);
    MainCanvas& c = GameDriver::canvas();
    EXPECT_EQ(MainState::state, k.then);
    EXPECT_EQ(GameDriver::Shown(c.selectLevelScript), k.then == MainState::State::Select);
    EXPECT_EQ(GameDriver::Shown(c.inGameScript), k.then == MainState::State::Ingame);
    EXPECT_EQ(GameDriver::timer().IsRunning(GameDriver::timer().timeRun),
              k.then == MainState::State::Ingame);
    EXPECT_EQ(game.app.Count("show 2"), k.then == MainState::State::Ingame ? 1 : 0);
  }
}

// A level start stops the clock of the level it replaces before it starts its own.
TEST(TransitionRace, ALevelStartLeavesOneClockRunning) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  bar& timer = GameDriver::timer();
  const engine::RoutineHandle first = timer.timeRun;
  ASSERT_TRUE(timer.IsRunning(first));
  GameDriver::canvas().startGameScript->Midle();
  EXPECT_FALSE(timer.IsRunning(first));
  EXPECT_TRUE(timer.IsRunning(timer.timeRun));
  game.Frames(60 * 180);  // the countdown runs out once, over the level in play
  EXPECT_EQ(game.app.Count("show 3"), 1);
}

// Restarting from the pause panel again and again reuses the face materials of the first deal,
// and no two tiles ever share one.
TEST(TransitionRace, RestartsReuseTheFaceMaterials) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  const std::size_t made = MatControl::MadeCount();
  const CuberCreater& creater = *MainObjControl::main->cubeCreater;
  for (int restart = 0; restart < 4; ++restart) {
    game.TapAndSettle("InGameScript/Pause");
    game.TapAndSettle("PauseScript/Restart");
    game.WaitForInput();
    EXPECT_EQ(MatControl::MadeCount(), made) << restart;
    std::set<const engine::Material*> held;
    for (int r = 1; r < creater.numberRow - 1; ++r) {
      for (int c = 1; c < creater.numberCol - 1; ++c) {
        const Tessel* tile = creater.listScipt(r, c);
        EXPECT_TRUE(held.insert(tile->mat).second) << r << "," << c;
        EXPECT_EQ(tile->mat->GetTexture("_MainTex"), MatControl::textures[tile->index]);
      }
    }
  }
}

// A stored level far outside 1..100 is played as the nearest real level; the store keeps it.
TEST(TransitionRace, AStoredLevelOutOfRangePlaysAsTheNearestLevel) {
  struct Case {
    int stored;
    int playedAs;
  };
  for (const Case& k : {Case{2147483633, 100}, Case{INT_MAX, 100}, Case{0, 1}, Case{INT_MIN, 1}}) {
    SCOPED_TRACE(k.stored);
    engine::MemoryPrefs prefs;
    prefs.SetInt("maxlevel", k.stored);
    GameDriver game({.prefs = &prefs});
    game.Frames(2);
    game.TapAndSettle("StartGameScript/ContinueClick");
    ASSERT_EQ(MainState::state, MainState::State::Ingame);
    EXPECT_EQ(prefs.GetInt("maxlevel"), k.stored);
    EXPECT_EQ(prefs.GetInt("level"), k.stored);
    EXPECT_EQ(GameDriver::timer().duration, StartGameScript::GetTime(k.playedAs));
    std::set<int> faces;
    for (const int f : BoardView::Of(GameDriver::board()).faces) {
      if (f >= 0) {
        faces.insert(f);
      }
    }
    EXPECT_EQ(static_cast<int>(faces.size()), CuberCreater::FaceCount(k.playedAs));
    EXPECT_GE(*faces.begin(), 0);
    EXPECT_LT(*faces.rbegin(), CuberCreater::FaceCount(k.playedAs));
    const MainCanvas& c = GameDriver::canvas();
    EXPECT_EQ(c.inGameScript->lvText->text(), "Level\n" + std::to_string(k.playedAs));
    EXPECT_EQ(c.winScript->lvText->text(), std::to_string(k.playedAs));
    EXPECT_EQ(c.lostScript->lvText->text(), std::to_string(k.playedAs));
    if (k.stored != INT_MAX) {
      continue;
    }
    // Winning it and going on plays the level after the one played.
    game.WaitForInput();
    ASSERT_TRUE(ClearLevel(game));
    ASSERT_TRUE(game.FramesUntil([&] { return c.winScript->allowButton; }, 200));
    game.TapAndSettle("WinScript/ContinueButton");
    EXPECT_EQ(MainState::state, MainState::State::Ingame);
    EXPECT_EQ(prefs.GetInt("level"), k.playedAs + 1);
    EXPECT_EQ(prefs.GetInt("maxlevel"), k.stored);
    EXPECT_EQ(c.inGameScript->lvText->text(), "Level\n100");
  }
}

// A stored "maxlevel" outside 1..100 opens the level select up to the nearest real level,
// and a level won from it through Continue gets its stars under the level played; the stored
// "maxlevel" only changes when the win moves progress forward.
TEST(TransitionRace, AStoredLevelOutOfRangeIsNamedAndWonAsTheNearestLevel) {
  struct Case {
    int stored;
    int playedAs;
    int maxAfterWin;
  };
  for (const Case& k : {Case{-5, 1, 2}, Case{0, 1, 2}, Case{INT_MIN, 1, 2}, Case{101, 100, 101},
                        Case{999999, 100, 999999}}) {
    SCOPED_TRACE(k.stored);
    engine::MemoryPrefs prefs;
    prefs.SetInt("maxlevel", k.stored);
    GameDriver game({.prefs = &prefs});
    game.Frames(2);
    game.TapAndSettle("StartGameScript/StartPlayGame");
    const std::vector<ItemUnit*>& cells = GameDriver::canvas().selectLevelScript->listUnit;
    ASSERT_EQ(cells.size(), 100U);
    for (const ItemUnit* cell : cells) {
      const bool open = cell->index <= k.playedAs;
      EXPECT_EQ(cell->enabled(), open) << cell->index;
      EXPECT_EQ(cell->lockObj->activeSelf(), !open) << cell->index;
    }
    game.Back();
    game.Frames(GameDriver::kSettle);
    ASSERT_EQ(MainState::state, MainState::State::Home);
    game.TapAndSettle("StartGameScript/ContinueClick");
    ASSERT_EQ(MainState::state, MainState::State::Ingame);
    game.WaitForInput();
    ASSERT_TRUE(ClearLevel(game));
    const MainCanvas& c = GameDriver::canvas();
    ASSERT_TRUE(game.FramesUntil([&] { return c.winScript->allowButton; }, 200));
    EXPECT_GE(prefs.GetInt(Settings::StarKey(k.playedAs)), 1);
    // No stars for a level that does not exist ("star-5", "star999999").
    for (const auto& [key, value] : prefs.entries()) {
      if (key.rfind("star", 0) == 0) {
        const int level = std::stoi(key.substr(4));
        EXPECT_TRUE(level >= 1 && level <= 100) << key;
      }
    }
    EXPECT_EQ(prefs.GetInt("maxlevel"), k.maxAfterWin);
  }
}

}  // namespace
