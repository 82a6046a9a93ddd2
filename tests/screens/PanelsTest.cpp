// The panels on the real scene: resets, switches, allowances, the end panels and the grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "e2e/GameDriver.h"
#include "e2e/Play.h"
#include "level/GameDefine.h"
#include "platform/ui/Ui.h"
#include "screens/BackGroundScript.h"
#include "screens/InGameScript.h"
#include "screens/ItemUnit.h"
#include "screens/LevelShowScript.h"
#include "screens/LostScript.h"
#include "screens/SelectLevelScript.h"
#include "screens/StarControl.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "services/MainAudio.h"

namespace {

// Built from the ad service's own offline message, so a change to that wording does not break the
// log comparisons below.
const std::string kInterstitialFailed =
    "HandleInterstitialFailedToLoad event received with message: " +
    std::string(engine::AdService::kOfflineMessage);

TEST(CanvasReset, ContinuingStartsTheStoredLevelWithFreshAllowances) {
  GameDriver game;
  game.Frames(40);  // the first reset's loads have failed
  Settings::SetLevel(5);
  // Drops what start-up logged, so that lines[0] below is the first line of the reset under test.
  game.app.ClearLines();
  GameDriver::canvas().Reset(true);
  MainCanvas& c = GameDriver::canvas();
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_FALSE(GameDriver::Shown(c.backGroundScript));
  EXPECT_FALSE(GameDriver::Shown(c.startGameScript));
  EXPECT_TRUE(GameDriver::Shown(c.inGameScript));
  EXPECT_EQ(c.inGameScript->findInt, 3);
  EXPECT_EQ(c.inGameScript->renewInt, 3);
  EXPECT_EQ(c.inGameScript->findText->text(), "3");
  EXPECT_EQ(c.inGameScript->lvText->text(), "Level\n5");
  EXPECT_EQ(GameDriver::timer().duration, 158.0F);
  EXPECT_TRUE(GameDriver::timer().running);
  // The level is running but input is still gated: the flag turns true only later, once the
  // entrance has played.
  EXPECT_FALSE(MainState::allowButton);
  // One reset line, before the level start's; the reset's interstitial and banner, then the
  // level start's interstitial, each failing once.
  game.Frames(31);
  const std::vector<std::string> lines = game.app.lines();
  // Fatal on purpose, since the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5U);
  EXPECT_EQ(lines[0], "show 1 - request only");
  EXPECT_EQ(lines[1], "show 2");
  EXPECT_EQ(lines[2], kInterstitialFailed);
  // A search from the end limited to position 0 can match only at the start, so this is a prefix
  // test and the rest of the message may vary.
  EXPECT_EQ(lines[3].rfind("HandleFailedToReceiveAd", 0), 0U);
  EXPECT_EQ(lines[4], kInterstitialFailed);
  // The level start asks for its interstitial after the reset does, so its unit is the one left in
  // place.
  EXPECT_EQ(AdsController::Instance->interstitial->unitId(),
            GameDriver::canvas().startGameScript->interstitialUnitB);
}

TEST(HomePanel, SoundSwitchFlipsTheStoredValueAndTheEffectVolumes) {
  GameDriver game;
  game.Frames(2);
  const engine::AudioSource* click = MainAudio::main->Source(TypeAudio::SoundClick);
  const engine::AudioSource* music = MainAudio::main->Source(TypeAudio::SoundBG);
  StartGameScript& home = *GameDriver::canvas().startGameScript;
  // Called directly, not tapped, so the stored value, volume and picture must all have changed by
  // the time the call returns.
  home.SoundClick();
  EXPECT_EQ(Settings::GetSound(), 0);
  EXPECT_EQ(click->volume(), 0.0F);
  EXPECT_EQ(home.soundImage->sprite, home.SoundOffTexture);
  // The music keeps its volume because this switch governs the effects alone; music has its own
  // stored setting.
  EXPECT_EQ(music->volume(), MainAudio::kMusicVolume);
  home.SoundClick();
  EXPECT_EQ(Settings::GetSound(), 1);
  EXPECT_EQ(click->volume(), 1.0F);
  EXPECT_EQ(home.soundImage->sprite, home.soundOnTexture);
}

TEST(HomePanel, SpeakerButtonFlipsMusicNotSoundAndBothPicturesFollow) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  MainCanvas& c = GameDriver::canvas();
  game.TapAndSettle("InGameScript/Sound");
  EXPECT_EQ(Settings::GetMusic(), 0);
  EXPECT_EQ(Settings::GetSound(), 1);
  EXPECT_EQ(c.inGameScript->soundImage->sprite, c.inGameScript->SoundOffTexture);
  // The home panel is hidden during play, yet its picture has to follow, or it would show the old
  // setting on return.
  EXPECT_EQ(c.startGameScript->musicImage->sprite, c.startGameScript->musicOffTexture);
  const engine::AudioSource* music = MainAudio::main->Source(TypeAudio::SoundBG);
  EXPECT_EQ(music->volume(), 0.0F);
  // Music is silenced through its volume and not stopped, so it keeps playing underneath.
  EXPECT_TRUE(music->isPlaying());
  // A stored 0 holds over every reset.
  c.Reset(false);
  EXPECT_EQ(c.inGameScript->soundImage->sprite, c.inGameScript->SoundOffTexture);
  EXPECT_EQ(music->volume(), 0.0F);
}

TEST(HomePanel, ContinueAfterTheLastLevelStartsItAgain) {
  engine::MemoryPrefs prefs;
  prefs.SetInt("maxlevel", 100);
  // A stored level far from the newest one shows which value Continue uses: it starts 100, the
  // highest unlocked, and overwrites the 37.
  prefs.SetInt("level", 37);
  GameDriver game({&prefs});
  game.Frames(2);
  game.TapAndSettle("StartGameScript/ContinueClick");
  EXPECT_EQ(Settings::GetLevel(), 100);
  EXPECT_EQ(GameDriver::board().checkType, 2);
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
}

TEST(HomePanel, ALevelStartShowsTheInterstitialOnlyOnceOneHasLoaded) {
  GameDriver::Options o;
  // In this mode the requests succeed, unlike the offline failures expected in the reset test
  // above, so an interstitial is ready to show.
  o.adsMode = engine::AdService::Mode::Test;
  GameDriver game(o);
  game.Frames(2);
  game.TapAndSettle("StartGameScript/StartPlayGame");  // the reset's interstitial has loaded
  game.TapAndSettle("SelectLevelScript/1");
  EXPECT_EQ(game.app.Count("show 2"), 1);
  EXPECT_EQ(game.app.Count("HandleInterstitialOpened event received"), 1);
  ASSERT_NE(game.adService().topCard(), nullptr);
  EXPECT_EQ(MainState::state, MainState::State::Ingame);  // the level started regardless
  ASSERT_TRUE(game.adService().CloseTopCard());
  EXPECT_EQ(game.app.Count("HandleInterstitialClosed event received"), 1);
}

TEST(InGamePanel, HintsAreSpentBeforeTheBoardIsAskedAndNotWhileGated) {
  GameDriver game;
  game.Frames(2);
  game.TapAndSettle("StartGameScript/StartPlayGame");
  ASSERT_TRUE(game.Tap("SelectLevelScript/1"));
  // Stops in the frame the state turns to Ingame. Settling after the tap instead would run past
  // the entrance and miss the time when input is gated.
  ASSERT_TRUE(game.FramesUntil([] { return MainState::state == MainState::State::Ingame; }, 60));
  InGameScript& ingame = *GameDriver::canvas().inGameScript;
  ingame.Find();  // during the entrance: gated
  ingame.ReNew();
  EXPECT_EQ(ingame.findInt, 3);
  EXPECT_EQ(ingame.renewInt, 3);
  game.WaitForInput();
  // Four calls against an allowance of three: the count goes 3, 2, 1, 0, and the fourth call
  // leaves it at 0 without going negative.
  for (const char* shown : {"2", "1", "0", "0"}) {
    ingame.Find();
    EXPECT_EQ(ingame.findText->text(), shown);
  }
  EXPECT_EQ(ingame.findInt, 0);
  EXPECT_TRUE(GameDriver::board().found0.has_value());
  // Keeps its own list of the faces, to be compared once the reshuffle has had 60 frames to
  // finish.
  const std::vector<int> before = BoardView::Of(GameDriver::board()).faces;
  ingame.ReNew();
  EXPECT_EQ(ingame.renewText->text(), "2");
  game.Frames(60);
  EXPECT_NE(BoardView::Of(GameDriver::board()).faces, before);
}

TEST(WinPanel, UnlocksOnlyFromTheNewestLevelAndNeverPast100) {
  struct Case {
    int level;
    int maxLevel;
    int after;
  };
  // In turn: winning the newest level 7 unlocks 8; replaying 3 leaves 7 alone; 99 takes the last
  // step to 100; 100 stays at the cap.
  for (const Case& k : {Case{7, 7, 8}, Case{3, 7, 7}, Case{99, 99, 100}, Case{100, 100, 100}}) {
    engine::MemoryPrefs prefs;
    prefs.SetInt("level", k.level);
    prefs.SetInt("maxlevel", k.maxLevel);
    GameDriver game({&prefs});
    game.Frames(2);
    // Starts the stored level first, so the win is counted against k.level with a clock that is
    // really running.
    GameDriver::canvas().Reset(true);
    GameDriver::canvas().winScript->GameWin(3);
    EXPECT_EQ(prefs.GetInt("maxlevel"), k.after) << k.level << "/" << k.maxLevel;
    EXPECT_EQ(MainState::state, MainState::State::GameOver);
    // The running flag can stay set after the clock is stopped from outside, so the clock counts
    // as going only if its timed routine is alive too.
    EXPECT_FALSE(GameDriver::timer().running &&
                 GameDriver::timer().IsRunning(GameDriver::timer().timeRun));
  }
}

TEST(WinPanel, TwoStarsPlayTwoCuesAndTheButtonsWaitForThem) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  WinScript& win = *GameDriver::canvas().winScript;
  const engine::AudioSource* star = MainAudio::main->Source(TypeAudio::SoundStar);
  // The play count accumulates over the source's life, so the cues of this win are measured as a
  // difference from here.
  const auto cues = star->playCount();
  win.GameWin(2);
  EXPECT_FALSE(win.star1->starObj->activeSelf());
  // The buttons do nothing during the slide.
  game.Frames(10);
  // The tap does land on the button, which is why it is asserted; it is the panel that ignores it,
  // as the missing log line shows two checks later.
  ASSERT_TRUE(game.Tap("WinScript/ContinueButton"));
  game.Frames(20);
  EXPECT_EQ(game.app.Count("show qc va choi tiep"), 0);
  EXPECT_FALSE(win.star1->starObj->activeSelf());
  ASSERT_TRUE(game.FramesUntil([&] { return win.star1->starObj->activeSelf(); }, 120));
  // The first star lights in the frame the slide ends, so this frame number is the zero point for
  // timing the buttons.
  const std::uint64_t slideEnd = game.runtime().frame();
  EXPECT_EQ(win.rec->anchoredPosition(), (engine::Point2{0.0F, 0.0F}));
  ASSERT_TRUE(game.FramesUntil([&] { return win.allowButton; }, 120));
  EXPECT_EQ(game.runtime().frame() - slideEnd, 36U);  // 0.6 s
  EXPECT_TRUE(win.star2->starObj->activeSelf());
  EXPECT_FALSE(win.star3->starObj->activeSelf());
  // Two seconds is longer than the star's growth, and also leaves time for an unwanted third cue
  // to show up in the count.
  game.Frames(120);
  EXPECT_EQ(star->playCount() - cues, 2U);
  // The star grows to full size over 0.8 s.
  EXPECT_EQ(win.star2->starObj->transform().localScale(), (engine::Point3{1.0F, 1.0F, 1.0F}));
  game.TapAndSettle("WinScript/HomeButton");
  EXPECT_EQ(game.app.Count("show qc va ve home"), 1);
  EXPECT_EQ(MainState::state, MainState::State::Home);
}

TEST(WinPanel, NextAfterTheLastLevelGoesOnTo101) {
  engine::MemoryPrefs prefs;
  prefs.SetInt("level", 100);
  prefs.SetInt("maxlevel", 100);
  GameDriver game({&prefs});
  game.Frames(2);
  GameDriver::canvas().Reset(true);
  GameDriver::canvas().winScript->GameWin(1);
  ASSERT_TRUE(game.FramesUntil([] { return GameDriver::canvas().winScript->allowButton; }, 200));
  game.TapAndSettle("WinScript/ContinueButton");
  // The two stored values part here: the level to play moves on to 101 while the highest unlocked
  // level stays at 100.
  EXPECT_EQ(prefs.GetInt("level"), 101);
  EXPECT_EQ(prefs.GetInt("maxlevel"), 100);
  EXPECT_EQ(MainState::state, MainState::State::Ingame);
  EXPECT_EQ(GameDriver::timer().duration, 108.0F);
}

TEST(LostPanel, HomeWorksAtOnceDuringTheSlide) {
  GameDriver game;
  game.StartLevelFromSelect(1);
  GameDriver::canvas().lostScript->GameOver();
  // Five frames in, the panel is still sliding. The win panel ignores its buttons at this stage,
  // but this one must not.
  game.Frames(5);
  game.TapAndSettle("LostScript/HomeButton");
  EXPECT_EQ(game.app.Count("show qc va ve home"), 1);
  EXPECT_EQ(MainState::state, MainState::State::Home);
  EXPECT_FALSE(GameDriver::Shown(GameDriver::canvas().lostScript));
  // Leaving in mid-slide must still put the panel back at its starting place, or the next loss
  // would begin from wherever it stopped.
  EXPECT_EQ(GameDriver::canvas().lostScript->rec->anchoredPosition(), GameDefine::posTop);
}

TEST(LevelSelect, OnlyTheFirstOfTwoQuickTapsStartsALevel) {
  engine::MemoryPrefs prefs;
  // Unlocks both 3 and 4, so the second tap is refused because a start is already under way and
  // not because its level is locked.
  prefs.SetInt("maxlevel", 5);
  GameDriver game({&prefs});
  game.Frames(2);
  game.TapAndSettle("StartGameScript/StartPlayGame");
  ASSERT_TRUE(game.Tap("SelectLevelScript/3"));
  // Separates the taps by one frame, so the second arrives after the first has been handled.
  game.Frames(1);
  ASSERT_TRUE(game.Tap("SelectLevelScript/4"));
  game.Frames(GameDriver::kSettle);
  EXPECT_EQ(Settings::GetLevel(), 3);
  // One such line is logged for a level start, so a count of 1 rules out a second start that
  // merely stored the same level.
  EXPECT_EQ(game.app.Count("show 2"), 1);
  // Shown again after a return home: every cell at rest, taking a new tap.
  game.WaitForInput();
  game.TapAndSettle("InGameScript/Pause");
  game.TapAndSettle("PauseScript/GoHome");
  game.TapAndSettle("StartGameScript/StartPlayGame");
  for (const ItemUnit* cell : GameDriver::canvas().selectLevelScript->listUnit) {
    ASSERT_EQ(cell->transform().localScale(), (engine::Point3{1.0F, 1.0F, 1.0F}));
    ASSERT_FALSE(cell->running);
  }
  game.TapAndSettle("SelectLevelScript/4");
  EXPECT_EQ(Settings::GetLevel(), 4);
}

TEST(LevelSelect, CellsAreNumberedInCreationAndChildOrder) {
  GameDriver game;
  game.Frames(2);
  const auto& cells = GameDriver::canvas().selectLevelScript->listUnit;
  ASSERT_EQ(cells.size(), 100U);
  // Each unit sits inside a holder that is the grid's direct child, hence two steps up here and
  // one step down through FirstChild below.
  const engine::Transform& grid = *cells[0]->transform().parent()->parent();
  // Positions count from 0 and levels from 1: cells[0] has index 1 and answers to the tap name
  // ending in 1. A cell out of order would start the wrong level.
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(cells[static_cast<std::size_t>(i)]->index, i + 1);
    EXPECT_EQ(grid.GetChild(i)->gameObject().FirstChild()->GetComponent<ItemUnit>(),
              cells[static_cast<std::size_t>(i)]);
    EXPECT_EQ(game.scene().FindByTapName("SelectLevelScript/" + std::to_string(i + 1)),
              &cells[static_cast<std::size_t>(i)]->gameObject());
  }
}

TEST(LevelBanner, UnfoldsHoldsFoldsThenStartsTheEntrance) {
  GameDriver game;
  game.Frames(2);
  Settings::SetLevel(3);
  GameDriver::canvas().Reset(true);
  game.WaitForInput();
  // The level start has already opened input, so the gate is shut again by hand; otherwise the
  // wait at the end would succeed at once and prove nothing.
  MainState::allowButton = false;
  LevelShowScript* banner = game.scene().Find("LevelShow")->GetComponent<LevelShowScript>();
  ASSERT_NE(banner, nullptr);
  banner->Reset();
  EXPECT_EQ(banner->transform().localScale().y, 0.0F);
  // The number shown is the one passed in, 12, and not the stored level 3.
  banner->StartAnim(0.5F, 12);
  EXPECT_EQ(banner->lvText->text(), "12");
  game.Frames(29);  // the 0.5 s wait
  EXPECT_EQ(banner->transform().localScale().y, 0.0F);
  // At 60 frames a second the unfold takes 18 frames, so 9 of them give 9/18, a height of 0.5.
  game.Frames(9);  // half of the 0.3 s unfold
  EXPECT_NEAR(banner->transform().localScale().y, 0.5F, 1e-4F);
  // Nine more frames complete the unfold; the rest of the 20 fall within the hold, where the
  // height must stay at 1.
  game.Frames(20);
  EXPECT_NEAR(banner->transform().localScale().y, 1.0F, 1e-4F);
  // The hold is 36 frames and the fold fits in the 20 after it, so the banner is flat again
  // whatever part of the hold was already used.
  game.Frames(36 + 20);  // hold 0.6 s, then fold
  EXPECT_EQ(banner->transform().localScale().y, 0.0F);
  // The replayed banner has to set off the entrance, which opens input when it is done. Up to 300
  // frames, or 5 s, are allowed for that.
  ASSERT_TRUE(game.FramesUntil([] { return MainState::allowButton; }, 300));
  EXPECT_FALSE(banner->gameObject().activeSelf());
}

}  // namespace
