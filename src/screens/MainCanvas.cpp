/*
 * Builds the board and level grid once on the first frame, then returns all panels to a known
 * arrangement on each Reset. Reset closes input, stops the bar, resets the board and then arranges
 * the panels, with isContinue choosing between play and home.
 */
#include "screens/MainCanvas.h"

#include "ads/AdsController.h"
#include "board/TypeAction.h"
#include "effects/FaderControl.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"
#include "platform/core/Services.h"
#include "screens/BackGroundScript.h"
#include "screens/InGameScript.h"
#include "screens/LostScript.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/PauseScript.h"
#include "screens/SelectLevelScript.h"
#include "screens/StartGameScript.h"
#include "screens/WinScript.h"
#include "screens/bar.h"

MainCanvas* MainCanvas::mainCanvas = nullptr;

MainCanvas::~MainCanvas() {
  // Cleared only while it still points here, so destroying an older canvas does not wipe out a
  // newer one's registration.
  if (mainCanvas == this) {
    mainCanvas = nullptr;
  }
}

void MainCanvas::OnFirstFrame() {
  // Comes first because Reset works on the board and the cells built here.
  Preload();
  Reset(false);
}

void MainCanvas::Preload() {
  MainObjControl* board = MainObjControl::main;
  MatControl::SetListMat();
  board->cubeCreater->CreateTessel();
  board->typeAction->PreLoad();
  selectLevelScript->Preload();
}

void MainCanvas::Reset(bool isContinue) {
  engine::Log("show 1 - request only");
  if (AdsController* ads = AdsController::Instance) {
    ads->RequestInterstitial(interstitialUnitA);
    ads->RequestAds();
    ads->ShowBanner();
  }
  // Buttons that test this gate stay dead until it is opened again, which this method does not do.
  MainState::allowButton = false;
  // Whatever froze time (a pause that landed as the screen was left), the next screen runs.
  engine::time().setTimeScale(1.0F);
  MainObjControl* board = MainObjControl::main;
  bar* timer = board->barScript;
  // Stopped before the bar is reset, so the old level's routine cannot run on into the next
  // screen.
  if (timer->running) {
    timer->StopCoroutine(timer->timeRun);
  }
  board->typeAction->Reset();
  timer->Reset();
  // With isContinue true the backdrop goes and the in-game panel shows; with false it is the other
  // way round.
  backGroundScript->SetActive(!isContinue);
  startGameScript->Reset(!isContinue);
  inGameScript->Reset(isContinue);
  winScript->Reset();
  lostScript->Reset();
  pauseScript->SetActive(false);
  faderScript->Reset();
  // Without this, the level cells would turn away all taps after the first choice.
  selectLevelScript->isSelected = false;
  selectLevelScript->ResetContentTable();
  selectLevelScript->SetActive(false);
}
