// The whole game played on the headless runtime with the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "effects/FaderControl.h"
#include "level/CuberCreater.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"
#include "screens/BackGroundScript.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/PauseScript.h"
#include "screens/SelectLevelScript.h"
#include "screens/StarControl.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "services/MainAudio.h"

namespace {

// Shared tail of both advertising failure lines. It is built from the service's own offline
// message, so the expected logs below follow that text if it changes.
const std::string kFail =
    " event received with message: " + std::string(engine::AdService::kOfflineMessage);

// Returns the faces by value, so a snapshot taken before a new deal can be compared with the board
// after it. The board is reached through the scene's static pointers, so a GameDriver must be
// alive when this is called.
std::vector<int> Faces() { return BoardView::Of(GameDriver::board()).faces; }

// The store is declared before the driver because the driver keeps only a pointer to it; in
// reverse destruction order the store outlives the game.
TEST(GameStartup, ShowsHomeWithTheStoredSwitchesApplied) {
  engine::MemoryPrefs prefs;
  prefs.SetInt("sound", 0);
  prefs.SetInt("music", 0);
  GameDriver game({&prefs});
  game.Frames(3);
  MainCanvas& c = GameDriver::canvas();
  EXPECT_EQ(MainState::state, MainState::State::Home);
  EXPECT_TRUE(GameDriver::Shown(c.startGameScript));
  EXPECT_TRUE(GameDriver::Shown(c.backGroundScript));
  // The panels have unrelated pointer types. The casts bring them to one base type, without which
  // the braced list has no common element type to loop over.
  for (const engine::Component* hidden :
       {static_cast<const engine::Component*>(c.inGameScript),
        static_cast<const engine::Component*>(c.selectLevelScript),
        static_cast<const engine::Component*>(c.winScript),
        static_cast<const engine::Component*>(c.lostScript),
        static_cast<const engine::Component*>(c.pauseScript)}) {
    EXPECT_FALSE(GameDriver::Shown(hidden));
  }
  const MainAudio& audio = *MainAudio::main;
  ASSERT_EQ(audio.sound.size(), 10U);
  const engine::AudioSource* music = audio.Source(TypeAudio::SoundBG);
  // Switched-off music must still be playing and looping, only at volume zero. The switch mutes
  // the source and does not stop it.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_EQ(music->volume(), 0.0F);
  for (const auto* source : audio.sound) {
    if (source != music) {
      EXPECT_EQ(source->volume(), 0.0F);
    }
  }
  EXPECT_EQ(c.startGameScript->soundImage->sprite, c.startGameScript->SoundOffTexture);
  EXPECT_EQ(c.startGameScript->musicImage->sprite, c.startGameScript->musicOffTexture);
  EXPECT_EQ(c.inGameScript->soundImage->sprite, c.inGameScript->SoundOffTexture);
  // Applying the switches at startup must not flip them in the store, so both values are read
  // back.
  EXPECT_EQ(prefs.GetInt("sound"), 0);
  EXPECT_EQ(prefs.GetInt("music"), 0);
}

// The whole log is compared, so an extra or repeated line fails the test just as a missing one
// does.
TEST(GameStartup, LogsTheFirstResetAndOneFailedLoadPerRequestInOrder) {
  GameDriver game;
  game.Frames(60);
  const std::vector<std::string> expected = {
      "show 1 - request only",
      "HandleInterstitialFailedToLoad" + kFail,
      "HandleFailedToReceiveAd" + kFail,
  };
  EXPECT_EQ(game.app.lines(), expected);
  // A level start: "show 2" before its calls, then the failure of the new request.
  game.TapAndSettle("StartGameScript/StartPlayGame");
  game.TapAndSettle("SelectLevelScript/1");
  // The failure of the new request is delivered on a later frame, not inside the call, so the log
  // is read only after these additional frames.
  game.Frames(40);
  const std::vector<std::string> lines = game.app.lines();
  // This must be an ASSERT: the next lines index up to 4, which would be out of range in a shorter
  // log.
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[3], "show 2");
  EXPECT_EQ(lines[4], "HandleInterstitialFailedToLoad" + kFail);
}

// Plays the same seed with and without advertising and compares the deal and the clock. Both runs
// take the same fixed steps, so the float can be compared exactly; a random draw or a delay caused
// by advertising would show up as a difference.
TEST(GameStartup, AdvertisingNeitherBlocksNorChangesTheGame) {
  auto play = [](bool withAds) {
    GameDriver::Options o;
    o.withAds = withAds;
    o.seed = 7;
    GameDriver game(o);
    game.StartLevelFromSelect(1);
    game.Frames(120);
    // The pair is copied out before the driver is destroyed on return. The two games therefore
    // never exist at once, which matters because the scene is reached through static pointers.
    return std::make_pair(Faces(), GameDriver::timer().timer);
  };
  EXPECT_EQ(play(true), play(false));
}

TEST(GameFlow, PlayOpensTheGridAndAnOpenCellStartsItsLevel) {
  GameDriver game;
  game.Frames(2);
  game.TapAndSettle("StartGameScript/StartPlayGame");
  MainCanvas& c = GameDriver::canvas();
  EXPECT_EQ(MainState::state, MainState::State::Select);
  EXPECT_TRUE(GameDriver::Shown(c.selectLevelScript));
  EXPECT_FALSE(GameDriver::Shown(c.startGameScript));
  // A locked cell ignores the tap.
  game.TapAndSettle("SelectLevelScript/2");
  // TapAndSettle also expects the tap to land, so a locked cell has to take the tap and do nothing
  // with it; a hidden or covered cell would fail earlier.
  EXPECT_EQ(MainState::state, MainState::State::Select);
  game.TapAndSettle("SelectLevelScript/1");
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(Settings::GetLevel(), 1);
  EXPECT_TRUE(GameDriver::Shown(c.inGameScript));
  EXPECT_FALSE(GameDriver::Shown(c.selectLevelScript));
  EXPECT_FALSE(GameDriver::Shown(c.backGroundScript));
  EXPECT_TRUE(GameDriver::timer().running);
  EXPECT_EQ(GameDriver::timer().duration, 166.0F);
  game.WaitForInput();
}

TEST(GameFlow, SolverClearsLevelOneAndTheNextButtonDealsLevelTwo) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  const std::vector<int> level1 = Faces();
  ASSERT_TRUE(ClearLevel(game));
  WinScript& win = *GameDriver::canvas().winScript;
  EXPECT_EQ(MainState::state, MainState::State::GameOver);
  EXPECT_EQ(win.numberStar, 3);
  EXPECT_EQ(Settings::GetMaxLevel(), 2);
  EXPECT_EQ(engine::prefs().GetInt("star1"), 3);
  EXPECT_EQ(game.app.Count("show 4"), 1);
  // The win stopped the clock: it neither runs on nor runs out later.
  bar& timer = GameDriver::timer();
  // The handle shows that the countdown routine has ended. The reading taken next is compared
  // again after the panel's animation, to catch a clock that still moves.
  EXPECT_FALSE(timer.IsRunning(timer.timeRun));
  const float clock = timer.timer;
  // Slide 0.8 s, then the three stars 0.3 s apart.
  ASSERT_TRUE(game.FramesUntil([&] { return win.allowButton; }, 200));
  // Slide and stars take about 0.8 + 3 * 0.3 = 1.7 s, or 102 frames, so the 200 allowed above
  // leave ample room.
  for (const StarControl* star : {win.star1, win.star2, win.star3}) {
    EXPECT_TRUE(star->starObj->activeSelf());
  }
  EXPECT_EQ(win.rec->anchoredPosition(), (engine::Point2{0.0F, 0.0F}));
  game.Frames(60);
  EXPECT_EQ(timer.timer, clock);
  game.TapAndSettle("WinScript/ContinueButton");
  EXPECT_EQ(game.app.Count("show qc va choi tiep"), 1);
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(Settings::GetLevel(), 2);
  EXPECT_EQ(GameDriver::board().checkType, 2);
  EXPECT_EQ(GameDriver::timer().duration, 164.0F);
  EXPECT_FALSE(GameDriver::Shown(GameDriver::canvas().winScript));
  EXPECT_NE(Faces(), level1);
  EXPECT_EQ(GameDriver::canvas().inGameScript->findInt, 3);
}

TEST(GameFlow, WinLateInTheCountdownEarnsFewerStars) {
  struct Case {
    float used;
    int stars;
  };
  // With level 1's 166 s, the cases win at about 141 s and 154 s of the countdown. Each case has
  // its own driver and so a fresh store, which keeps the first case's stars out of the second.
  for (const Case& k : {Case{0.85F, 2}, Case{0.93F, 1}}) {
    GameDriver game;
    game.StartLevelFromSelect(1);
    // The last pair goes when the given share of the countdown is used.
    game.WaitForCountdown();
    ASSERT_TRUE(ClearLevel(
        game, [&] { GameDriver::timer().timer = k.used * GameDriver::timer().duration; }));
    EXPECT_EQ(GameDriver::canvas().winScript->numberStar, k.stars) << k.used;
    EXPECT_EQ(engine::prefs().GetInt("star1"), k.stars);
  }
}

TEST(GameFlow, TheClockRunningOutOpensTheLostPanelOnce) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  LostScript& lost = *GameDriver::canvas().lostScript;
  InGameScript& panel = *GameDriver::canvas().inGameScript;
  // One hint and one reshuffle are spent first, so that the return to three after Try again is a
  // visible change.
  game.TapAndSettle("InGameScript/Find");
  game.TapAndSettle("InGameScript/ReNew");
  ASSERT_EQ(panel.findInt, 2);
  ASSERT_EQ(panel.renewInt, 2);
  const std::vector<int> before = Faces();
  // Fill-up 1 s, hold 3 s, countdown 166 s.
  game.Frames(60 * 169 - 2 * GameDriver::kSettle);
  // The two taps took 90 frames, so 10140 frames, or 169 s, have passed since input opened. That
  // is one second short of 1 + 3 + 166 = 170 s: the panel must still be hidden here and appear
  // within the next two seconds.
  EXPECT_FALSE(GameDriver::Shown(&lost));
  ASSERT_TRUE(game.FramesUntil([&] { return GameDriver::Shown(&lost); }, 120));
  EXPECT_EQ(MainState::state, MainState::State::GameOver);
  EXPECT_FALSE(GameDriver::timer().running);
  EXPECT_TRUE(GameDriver::board().isGameOver);
  // Ten more seconds give a second loss the chance to be logged before the count is checked.
  game.Frames(600);
  EXPECT_EQ(game.app.Count("show 3"), 1);
  EXPECT_EQ(lost.rec->anchoredPosition(), (engine::Point2{0.0F, 0.0F}));
  // Tiles ignore presses now.
  const auto pair = FindPair(BoardView::Of(GameDriver::board()));
  // A real pair is needed here: pressing an empty cell would leave pos1 unset even in a running
  // game and prove nothing. The result of the press is ignored, since only the selection matters.
  ASSERT_TRUE(pair.has_value());
  game.Press(pair->first.r, pair->first.c);
  game.Frames(2);
  EXPECT_FALSE(GameDriver::board().pos1.has_value());
  // Try again: the same level, a new deal, full allowances.
  game.TapAndSettle("LostScript/TryAgainButton");
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(Settings::GetLevel(), 1);
  EXPECT_FALSE(GameDriver::Shown(&lost));
  EXPECT_TRUE(GameDriver::timer().IsRunning(GameDriver::timer().timeRun));
  EXPECT_FALSE(GameDriver::board().isGameOver);
  EXPECT_EQ(panel.findInt, 3);
  EXPECT_EQ(panel.renewInt, 3);
  EXPECT_NE(Faces(), before);
}

TEST(GameFlow, PauseFreezesClockAndTilesAndItsButtonsWork) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  // Five seconds outlast the 1 s fill-up and the 3 s hold, so the countdown is moving when the
  // pause comes and a frozen reading means something.
  game.Frames(300);
  PauseScript& pause = *GameDriver::canvas().pauseScript;
  game.TapAndSettle("InGameScript/Pause");
  ASSERT_TRUE(GameDriver::Shown(&pause));
  EXPECT_EQ(engine::time().timeScale(), 0.0F);
  EXPECT_TRUE(GameDriver::board().isPause);
  const float clock = GameDriver::timer().timer;
  const float fill = GameDriver::timer().barImage->fillAmount;
  game.Frames(600);
  EXPECT_EQ(GameDriver::timer().timer, clock);
  EXPECT_EQ(GameDriver::timer().barImage->fillAmount, fill);

  // The back key while paused runs the pause fade again and leaves the game paused.
  const engine::Image& cover = *GameDriver::canvas().faderScript->image;
  ASSERT_FALSE(cover.enabled());
  game.Back();
  game.Frames(10);
  // The cover appears and clears again while the time scale is zero, so the fade must not depend
  // on scaled time. If it did, the cover would stay up and block the pause buttons.
  EXPECT_TRUE(cover.enabled());
  EXPECT_GT(cover.color.a, 0.0F);
  game.Frames(GameDriver::kSettle);
  EXPECT_FALSE(cover.enabled());
  EXPECT_TRUE(GameDriver::Shown(&pause));
  EXPECT_EQ(engine::time().timeScale(), 0.0F);

  game.TapAndSettle("PauseScript/UnPause");
  EXPECT_FALSE(GameDriver::Shown(&pause));
  EXPECT_EQ(engine::time().timeScale(), 1.0F);
  game.Frames(60);
  EXPECT_GT(GameDriver::timer().timer, clock);

  // Restart: the same level with a new deal, a full clock and full allowances.
  game.TapAndSettle("InGameScript/Find");
  // The spent hint makes the refill on restart observable.
  EXPECT_EQ(GameDriver::canvas().inGameScript->findInt, 2);
  const std::vector<int> before = Faces();
  game.TapAndSettle("InGameScript/Pause");
  game.TapAndSettle("PauseScript/Restart");
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(engine::time().timeScale(), 1.0F);
  EXPECT_FALSE(GameDriver::Shown(&pause));
  EXPECT_EQ(GameDriver::canvas().inGameScript->findInt, 3);
  EXPECT_NE(Faces(), before);
  // TapAndSettle ends 45 frames, or 0.75 s, after the tap, still inside the 1 s fill-up. A longer
  // settle time would make this check fail.
  EXPECT_LT(GameDriver::timer().barImage->fillAmount, 1.0F);  // filling up again

  // Home.
  game.WaitForInput();
  game.TapAndSettle("InGameScript/Pause");
  game.TapAndSettle("PauseScript/GoHome");
  EXPECT_EQ(MainState::state, MainState::State::Home);
  EXPECT_TRUE(GameDriver::Shown(GameDriver::canvas().startGameScript));
  // Going home from a pause must undo the pause as well; a time scale left at zero would carry
  // over to the home screen.
  EXPECT_EQ(engine::time().timeScale(), 1.0F);
  EXPECT_FALSE(GameDriver::board().isPause);
}

// Covers a reshuffle that starts while entrance movements are still running: the two must not
// leave a tile between cells.
TEST(GameFlow, AReshuffleRightAfterTheEntranceLeavesEveryTileOnItsCell) {
  engine::MemoryPrefs prefs;
  prefs.SetInt("typemove", 6);  // rows fly in along z and are still landing when input opens
  GameDriver game({.prefs = &prefs});
  game.StartLevelFromSelect(1);
  std::string why;
  // A plain Tap is used, since settling first would let the last rows land and miss the overlap.
  ASSERT_TRUE(game.Tap("InGameScript/ReNew", &why)) << why;
  game.Frames(60);
  TypeAction& board = GameDriver::board();
  // The outer ring of cells is margin and holds no playable tiles, so both loops skip it.
  for (int r = 1; r < board.row - 1; ++r) {
    for (int c = 1; c < board.col - 1; ++c) {
      const engine::Point3 at = (*board.listTessel)(r, c)->transform().localPosition();
      EXPECT_NEAR(at.x, board.POS(r, c).x, 1e-4F) << r << "," << c;
      EXPECT_NEAR(at.z, board.POS(r, c).z, 1e-4F) << r << "," << c;
    }
  }
}

TEST(GameFlow, BackKeyActsPerScreen) {
  GameDriver game;
  game.Frames(2);
  auto back = [&] {
    game.Back();
    game.Frames(GameDriver::kSettle);
  };
  // Home: nothing, not even a reset.
  back();
  EXPECT_EQ(MainState::state, MainState::State::Home);
  // This line is logged on each reset to home, and startup already wrote it once. The count
  // therefore tells a real return home from a key press that did nothing.
  EXPECT_EQ(game.app.Count("show 1 - request only"), 1);
  // Level select: home.
  game.TapAndSettle("StartGameScript/StartPlayGame");
  back();
  EXPECT_EQ(MainState::state, MainState::State::Home);
  EXPECT_EQ(game.app.Count("show 1 - request only"), 2);
  // During the entrance (input gated) the back key does nothing; then it pauses.
  game.TapAndSettle("StartGameScript/StartPlayGame");
  // Tap without settling, then stop at the first frame in the Ingame state, so that the back key
  // arrives while the entrance still gates input.
  ASSERT_TRUE(game.Tap("SelectLevelScript/1"));
  ASSERT_TRUE(game.FramesUntil([] { return MainState::state == MainState::State::Ingame; }, 60));
  game.Back();
  game.Frames(1);
  game.WaitForInput();
  // Waits out a full fade after the gate opens, so a key press that was stored and acted on late
  // would be caught.
  game.Frames(GameDriver::kSettle);
  EXPECT_FALSE(GameDriver::Shown(GameDriver::canvas().pauseScript));
  back();
  EXPECT_TRUE(GameDriver::Shown(GameDriver::canvas().pauseScript));
  game.TapAndSettle("PauseScript/UnPause");
  // The win panel still sliding in: home, the star animation cut off.
  ASSERT_TRUE(ClearLevel(game));
  // Ten frames are about 0.17 s, well inside the 0.8 s slide.
  game.Frames(10);
  WinScript& win = *GameDriver::canvas().winScript;
  EXPECT_FALSE(win.allowButton);
  back();
  EXPECT_EQ(MainState::state, MainState::State::Home);
  EXPECT_FALSE(GameDriver::Shown(&win));
  // Two seconds exceed the 1.7 s that slide and stars need. Had the animation survived the trip
  // home, it would have opened the panel's buttons by now.
  game.Frames(120);
  EXPECT_FALSE(win.allowButton);
  EXPECT_EQ(game.app.Count("show 4"), 1);
}

TEST(GameFlow, BackKeyOnTheLostPanelGoesHome) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  game.WaitForCountdown();
  // Moving the clock to its end saves playing the 166 s. It is done only after the countdown has
  // begun, past the fill-up and the hold.
  GameDriver::timer().timer = GameDriver::timer().duration;  // the clock is about to run out
  ASSERT_TRUE(
      game.FramesUntil([] { return GameDriver::Shown(GameDriver::canvas().lostScript); }, 400));
  game.Back();
  game.Frames(GameDriver::kSettle);
  EXPECT_EQ(MainState::state, MainState::State::Home);
  EXPECT_FALSE(GameDriver::Shown(GameDriver::canvas().lostScript));
  EXPECT_FALSE(GameDriver::timer().running);
}

// With nothing stored, Continue falls back to level 1 and goes straight into play without the
// level grid.
TEST(GameFlow, ContinueOnAFreshStoreStartsLevelOne) {
  GameDriver game;
  game.Frames(2);
  game.TapAndSettle("StartGameScript/ContinueClick");
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(Settings::GetLevel(), 1);
  EXPECT_EQ(GameDriver::timer().duration, 166.0F);
  EXPECT_TRUE(GameDriver::Shown(GameDriver::canvas().inGameScript));
}

TEST(GameFlow, HomeScreenLinksAndExitGoToTheApplication) {
  GameDriver game;
  game.Frames(2);
  game.TapAndSettle("StartGameScript/RateClick");
  game.TapAndSettle("StartGameScript/MoreClick");
  game.TapAndSettle("StartGameScript/FbClick");
  const std::vector<std::string> urls = game.app.urls();
  ASSERT_EQ(urls.size(), 3U);
  EXPECT_EQ(urls[0], GameDriver::canvas().startGameScript->rateUrl);
  EXPECT_EQ(urls[1], GameDriver::canvas().startGameScript->moreGamesUrl);
  EXPECT_EQ(urls[2], "https://www.facebook.com/" + GameDriver::canvas().startGameScript->pageID);
  EXPECT_EQ(MainState::state, MainState::State::Home);
  // Exit comes last because it puts the runtime into its quitting state. The settle frames that
  // follow must not produce a second quit call.
  game.TapAndSettle("StartGameScript/ExitClick");
  EXPECT_EQ(game.app.quitCalls, 1);
  EXPECT_TRUE(game.runtime().quitting());
}

}  // namespace

namespace {

// Projects world positions onto the 640 by 1136 canvas, where y grows downwards, and checks one
// point per tile. With the margins below, x must lie between 60 and 580 and y between 150 and
// 1006.
TEST(GameLayout, TheBoardSitsBetweenTheTopBarAndTheBannerAreaRightOfTheClock) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  game.Frames(120);  // every tile has landed
  const engine::Camera& cam = *game.scene().mainCamera();
  const CuberCreater& b = *MainObjControl::main->cubeCreater;
  const engine::Point3 clock = cam.WorldToCanvas(GameDriver::timer().transform().position());
  EXPECT_NEAR(clock.x, 29.0F, 1.0F);
  // 568 is half the canvas height; the clock may sit up to 60 units off the middle, while its x
  // position is held to one unit.
  EXPECT_NEAR(clock.y, 568.0F, 60.0F);
  for (int r = 1; r < b.numberRow - 1; ++r) {
    for (int c = 1; c < b.numberCol - 1; ++c) {
      const engine::Point3 p = cam.WorldToCanvas(b.listTessel(r, c)->transform().position());
      EXPECT_GT(p.x, 60.0F) << r << "," << c;  // clear of the clock
      EXPECT_LT(p.x, 640.0F - 60.0F) << r << "," << c;
      EXPECT_GT(p.y, 120.0F + 30.0F) << r << "," << c;            // below the top bar
      EXPECT_LT(p.y, 1136.0F - 100.0F - 30.0F) << r << "," << c;  // above the banner area
    }
  }
}

}  // namespace
