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
#include "screens/LostScript.h"
#include "screens/PauseScript.h"
#include "screens/SelectLevelScript.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "tiles/Tessel.h"

namespace {

// Plays pairs until only the last one is left, its burst over; the last pair, not pressed.
std::optional<std::pair<Cell, Cell>> PlayToLastPair(GameDriver& game) {
  TypeAction& board = GameDriver::board();
  for (int i = 0; i < 400 && board.number < board.winValue - 1; ++i) {
    const auto pair = FindPair(BoardView::Of(board));
    if (!pair) {
      game.Frames(30);
      continue;
    }
    game.Press(pair->first.r, pair->first.c);
    game.Frames(2);
    game.Press(pair->second.r, pair->second.c);
    game.Frames(40);
  }
  return FindPair(BoardView::Of(board));
}

void PressPair(GameDriver& game, const std::pair<Cell, Cell>& pair) {
  std::string why;
  EXPECT_TRUE(game.Press(pair.first.r, pair.first.c, &why)) << why;
  game.Frames(2);
  EXPECT_TRUE(game.Press(pair.second.r, pair.second.c, &why)) << why;
}

enum class Ending { PauseButtonBeforeLastPair, TwoBackKeysAfterLastPair, PauseButtonAsClockEnds };

// A pause asked for just before the level ends lands, if at all, while the level is still in
// play; the end panel never shows over a frozen game, and the next level opens its input.
TEST(TransitionRace, APauseRacingTheEndOfALevelNeverFreezesTheGame) {
  for (const Ending ending : {Ending::PauseButtonBeforeLastPair, Ending::TwoBackKeysAfterLastPair,
                              Ending::PauseButtonAsClockEnds}) {
    SCOPED_TRACE(static_cast<int>(ending));
    GameDriver game;
    game.StartLevelFromSelect(1);
    MainCanvas& c = GameDriver::canvas();
    const engine::Component* panel = c.winScript;
    if (ending == Ending::PauseButtonAsClockEnds) {
      panel = c.lostScript;
      game.WaitForCountdown();
      GameDriver::timer().timer = GameDriver::timer().duration - 0.2F;
      ASSERT_TRUE(game.Tap("InGameScript/Pause"));
    } else {
      const auto last = PlayToLastPair(game);
      ASSERT_TRUE(last.has_value());
      if (ending == Ending::PauseButtonBeforeLastPair) {
        ASSERT_TRUE(game.Tap("InGameScript/Pause"));
        game.Frames(1);
        PressPair(game, *last);
      } else {
        PressPair(game, *last);
        game.Back();
        game.Frames(14);
        ASSERT_EQ(MainState::state, MainState::State::GameOver);
        game.Back();
      }
    }
    game.Frames(GameDriver::kSettle);
    if (ending != Ending::TwoBackKeysAfterLastPair) {
      EXPECT_EQ(MainState::state, MainState::State::GameOver);
      EXPECT_TRUE(GameDriver::Shown(panel));
      EXPECT_FALSE(GameDriver::Shown(c.pauseScript));
      EXPECT_EQ(engine::time().timeScale(), 1.0F);
      game.Back();
      game.Frames(GameDriver::kSettle);
    }
    ASSERT_EQ(MainState::state, MainState::State::Home);
    EXPECT_EQ(engine::time().timeScale(), 1.0F);
    EXPECT_FALSE(GameDriver::Shown(c.pauseScript));
    game.TapAndSettle("StartGameScript/ContinueClick");
    game.WaitForInput();
    EXPECT_FALSE(GameDriver::board().isPause);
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

}  // namespace
