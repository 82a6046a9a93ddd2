/*
 * Takes a won level from the end of play to the next screen. GameWin stops the clock, starts the
 * slide of the panel and unlocks the next level; the end of the slide starts the star routine,
 * which sets allowButton after the last star. Until then both buttons return at once. Afterwards
 * each one starts a fade, and the fade's callback resets the screens for the next level or for
 * home.
 */
#include "screens/WinScript.h"

#include <string>

#include "ads/AdsController.h"
#include "board/TypeAction.h"
#include "effects/EffectControl.h"
#include "effects/FaderControl.h"
#include "level/GameDefine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Ui.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/PauseScript.h"
#include "screens/StarControl.h"
#include "screens/bar.h"
#include "services/MainAudio.h"
#include "services/Settings.h"

void WinScript::Reset() {
  // Puts the panel back at its starting place, from which the next win slides it to the centre.
  rec->setAnchoredPosition(GameDefine::posTop);
  SetActive(false);
  numberStar = 0;
  // GameWin does not clear this flag, so a Reset has to come between two wins to keep the buttons
  // waiting for the stars.
  allowButton = false;
}

void WinScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void WinScript::UpdateLevelText(int lv) {
  if (lvText != nullptr) {
    lvText->SetText(std::to_string(lv));
  }
}

void WinScript::GameWin(int starNumber) {
  MainState::state = MainState::State::GameOver;
  MainCanvas::mainCanvas->pauseScript->Drop();
  SetActive(true);
  numberStar = starNumber;
  // Stars of an earlier win are switched off here, before StartScaleStar turns on those of this
  // win.
  star1->SetActive(false);
  star2->SetActive(false);
  star3->SetActive(false);
  if (AdsController* ads = AdsController::Instance) {
    ads->ShowInterstitial();
    ads->RequestInterstitial(interstitialUnitB);
  }
  engine::Log("show 4");
  MainObjControl* board = MainObjControl::main;
  // A countdown left running would reach its end and call the lost screen's GameOver after the
  // win.
  board->barScript->StopTimer();
  board->typeAction->SetMat();
  MainAudio::main->PlaySound(TypeAudio::SoundWin);
  StartCoroutine(EffectControl::MoveAnchor(*rec, GameDefine::posCenter, kSlideSeconds,
                                           [this] { MidleMoveDown(); }));
  // Stored levels outside 1..100 count as the level they play as.
  const int max = GameDefine::PlayLevel(Settings::GetMaxLevel());
  // Only a win on the highest unlocked level unlocks another: with a maximum of 7, winning 7
  // stores 8 and winning 3 changes nothing. At 100 the maximum stays.
  if (GameDefine::PlayLevel(Settings::GetLevel()) == max && max <= kLastLevel - 1) {
    Settings::SetMaxLevel(max + 1);
  }
}

void WinScript::MidleMoveDown() { StartCoroutine(StartScaleStar()); }

engine::Routine WinScript::StartScaleStar() {
  // Only 1 and 2 are taken as they are; any other number, 0 included, shows three stars.
  const int n = numberStar == 1 || numberStar == 2 ? numberStar : 3;
  StarControl* stars[] = {star1, star2, star3};
  for (int i = 0; i < n; ++i) {
    stars[i]->SetActive(true);
    co_await engine::WaitSeconds{kStarStepSeconds};
    MainAudio::main->PlaySound(TypeAudio::SoundStar);
  }
  // Reached after the last star's wait, so three stars keep the buttons locked for 3 x 0.3 = 0.9
  // seconds after the slide.
  allowButton = true;
}

void WinScript::ContinueButton() {
  if (!allowButton) {
    return;
  }
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleContinue(); });
  if (AdsController* ads = AdsController::Instance) {
    ads->ShowInterstitial();
    ads->RequestInterstitial(interstitialUnitA);
  }
  engine::Log("show qc va choi tiep");
}

void WinScript::HomeButton() {
  if (!allowButton) {
    return;
  }
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleHome(); });
  if (AdsController* ads = AdsController::Instance) {
    ads->ShowInterstitial();
    ads->RequestInterstitial(interstitialUnitA);
  }
  engine::Log("show qc va ve home");
}

void WinScript::MidleContinue() {
  // Mapping comes before adding one, so a stored number out of range moves on from the level
  // really played. After level 100 this stores 101, which Midle maps again before use.
  Settings::SetLevel(GameDefine::PlayLevel(Settings::GetLevel()) + 1);
  MainCanvas::mainCanvas->Reset(true);
  MainState::state = MainState::State::Ingame;
}

void WinScript::MidleHome() {
  MainCanvas::mainCanvas->Reset(false);
  MainState::state = MainState::State::Home;
}
