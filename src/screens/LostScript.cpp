/*
 * Runs the end of a lost level and the two ways out of it. GameOver sets the state, drops a pause,
 * shows an interstitial and slides the panel to posCenter; Reset must have parked it at posTop for
 * the slide to start there. Each button shows an interstitial and starts a fade, whose callback
 * resets the canvas and sets the next state.
 */
#include "screens/LostScript.h"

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
#include "services/MainAudio.h"

void LostScript::Reset() {
  rec->setAnchoredPosition(GameDefine::posTop);
  SetActive(false);
}

void LostScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void LostScript::UpdateLevelText(int lv) {
  if (lvText != nullptr) {
    lvText->SetText(std::to_string(lv));
  }
}

// Shows an interstitial first and then requests another; without an AdsController both steps are
// skipped and the caller carries on.
void LostScript::ShowAndRequestInterstitial() const {
  if (AdsController* ads = AdsController::Instance) {
    ads->ShowInterstitial();
    ads->RequestInterstitial(interstitialUnitA);
  }
}

void LostScript::GameOver() {
  MainState::state = MainState::State::GameOver;
  // Ahead of the slide, which a time scale left at 0 by a pause would hold up.
  MainCanvas::mainCanvas->pauseScript->Drop();
  engine::Log("show 3");
  ShowAndRequestInterstitial();
  SetActive(true);
  MainAudio::main->PlaySound(TypeAudio::SoundLose);
  TypeAction* board = MainObjControl::main->typeAction;
  board->SetMat();
  StartCoroutine(EffectControl::MoveAnchor(*rec, GameDefine::posCenter, kSlideSeconds, {}));
  board->isGameOver = true;
}

void LostScript::TryAgainButton() {
  ShowAndRequestInterstitial();
  engine::Log("show qc va choi tiep");
  // The reset waits for the fade's callback, so the screens change while the fade covers them.
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleTryAgain(); });
}

void LostScript::HomeButton() {
  ShowAndRequestInterstitial();
  engine::Log("show qc va ve home");
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleHome(); });
}

void LostScript::MidleTryAgain() {
  MainCanvas::mainCanvas->Reset(true);
  // Set after Reset, so this value stands whatever state the panels' own resets leave.
  MainState::state = MainState::State::Ingame;
}

void LostScript::MidleHome() {
  MainCanvas::mainCanvas->Reset(false);
  MainState::state = MainState::State::Home;
}
