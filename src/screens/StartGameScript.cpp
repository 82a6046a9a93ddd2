/*
 * Handles the buttons of the home panel and sets up a level for play. Play, continue and a chosen
 * level go through the screen fader, and its callback does the actual switch of screens. Midle
 * takes its level from the settings, so the level has to be stored before the fade begins. The two
 * switches change the icon, the stored setting and the audio volume together, and Reset applies
 * both again from the settings.
 */
#include "screens/StartGameScript.h"

#include <algorithm>
#include <string>

#include "ads/AdsController.h"
#include "ads/UtilsAndroid.h"
#include "board/TypeAction.h"
#include "effects/FaderControl.h"
#include "effects/TypeWater.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Ui.h"
#include "screens/BackGroundScript.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/SelectLevelScript.h"
#include "screens/WinScript.h"
#include "screens/bar.h"
#include "services/MainAudio.h"
#include "services/Settings.h"

void StartGameScript::OnCreated() {
  // A value that is already set is kept; only an empty one takes the GameDefine default.
  if (pageID.empty()) {
    pageID = std::string(GameDefine::pageID);
  }
  if (pageName.empty()) {
    pageName = std::string(GameDefine::pageName);
  }
}

// Two home buttons tapped inside one bounce both act; only the first transition to reach full
// cover may leave the home screen.
bool StartGameScript::OnHome() { return MainState::state == MainState::State::Home; }

void StartGameScript::StartPlayGame() {
  if (!OnHome()) {
    return;
  }
  MainAudio::main->PlaySound(TypeAudio::SoundClick);
  MainCanvas::mainCanvas->faderScript->Fade([this] {
    if (OnHome()) {
      MidleToSelect();
    }
  });
}

void StartGameScript::ContinueClick() {
  if (!OnHome()) {
    return;
  }
  // Continue goes on at the highest unlocked level, replacing whatever level was stored as the
  // current one.
  Settings::SetLevel(Settings::GetMaxLevel());
  MainCanvas::mainCanvas->faderScript->Fade([this] {
    if (OnHome()) {
      MidleTryAgain();
    }
  });
}

// A stored 1 means on and any other value means off, so a click on 1 stores 0 and a click on 0
// stores 1.
void StartGameScript::SoundClick() { ChangeSoundTexture(Settings::GetSound() != 1); }

void StartGameScript::MusicClick() { ChangeMusicTexture(Settings::GetMusic() != 1); }

void StartGameScript::RateClick() { engine::app().OpenUrl(rateUrl); }

void StartGameScript::MoreClick() { engine::app().OpenUrl(moreGamesUrl); }

void StartGameScript::FbClick() {
  // A failed host call ends the action here; nothing of the game changes.
  (void)UtilsAndroid::OpenFacebook(pageID, pageName);
}

void StartGameScript::ExitClick() { engine::app().Quit(); }

void StartGameScript::Reset(bool isActive) {
  MainState::state = MainState::State::Home;
  // When continuing, Midle replaces the Home state set just above with Ingame and starts the
  // stored level.
  if (!isActive) {
    Midle();
  }
  SetActive(isActive);
  // Applying the stored switches again also passes them to the audio, so a choice saved in an
  // earlier run takes effect.
  ChangeSoundTexture(Settings::GetSound() == 1);
  ChangeMusicTexture(Settings::GetMusic() == 1);
}

void StartGameScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void StartGameScript::StartPlayLevel(int level) {
  // Stored before the fade because Midle gets no level passed in and reads it from the settings.
  Settings::SetLevel(level);
  MainCanvas::mainCanvas->faderScript->Fade([this] { Midle(); });
}

void StartGameScript::Midle() {
  // The mapped number, not the stored one, goes to the labels, the board and the clock, so they
  // agree on the level.
  const int level = GameDefine::PlayLevel(Settings::GetLevel());
  MainState::state = MainState::State::Ingame;
  MainCanvas* canvas = MainCanvas::mainCanvas;
  canvas->backGroundScript->SetActive(false);
  canvas->inGameScript->SetActive(true);
  canvas->selectLevelScript->SetActive(false);
  canvas->winScript->UpdateLevelText(level);
  canvas->lostScript->UpdateLevelText(level);
  MainObjControl* board = MainObjControl::main;
  board->cubeCreater->ResetFromLevel(level);
  board->typeAction->SetTypePlay(level);
  canvas->inGameScript->ResetCurrentLevel(level);
  board->typeWater->AnimationTessel();
  bar* timer = board->barScript;
  timer->StopTimer();  // never two clocks
  // Set before the routine starts, which uses it as the length of its countdown; level 10 gets 168
  // - 20 = 148 seconds.
  timer->duration = GetTime(static_cast<float>(level));
  // The handle is replaced only after StopTimer, which needs the old one to stop the old clock.
  timer->timeRun = timer->StartCoroutine(timer->StartTimer());
  engine::Log("show 2");
  // Without a controller the level starts with no ad. Showing comes before requesting because a
  // request replaces the interstitial that is ready to show.
  if (AdsController* ads = AdsController::Instance) {
    ads->ShowInterstitial();
    ads->RequestInterstitial(interstitialUnitB);
  }
  SetActive(false);
}

void StartGameScript::MidleToSelect() {
  MainState::state = MainState::State::Select;
  MainCanvas::mainCanvas->selectLevelScript->SetActive(true);
  SetActive(false);
}

void StartGameScript::MidleTryAgain() {
  MainCanvas::mainCanvas->Reset(true);
  // Written last so that the state ends as Ingame whatever the reset left in it.
  MainState::state = MainState::State::Ingame;
}

void StartGameScript::ChangeSoundTexture(bool isOn) {
  if (soundImage != nullptr) {
    soundImage->sprite = isOn ? soundOnTexture : SoundOffTexture;
  }
  Settings::SetSound(isOn ? 1 : 0);
  // MuteSound takes true for audible, in spite of its name, so isOn is passed without being
  // inverted.
  MainAudio::main->MuteSound(isOn);
}

void StartGameScript::ChangeMusicTexture(bool isOn) {
  // The in-game screen is given the same value, so both screens follow the one setting.
  MainCanvas::mainCanvas->inGameScript->ChangeMusicexture(isOn);
  if (musicImage != nullptr) {
    musicImage->sprite = isOn ? musicOnTexture : musicOffTexture;
  }
  Settings::SetMusic(isOn ? 1 : 0);
  MainAudio::main->MuteMusic(isOn);
}

float StartGameScript::GetTime(float currentLevel) {
  // Level 1 gets 166 seconds and level 30 gets 168 - 60 = 108; from there on the lower limit
  // holds.
  return std::max(108.0F, 168.0F - 2.0F * currentLevel);
}
