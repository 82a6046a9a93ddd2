/*
 * Enters and leaves the pause through fades: a button method starts the fade and its Midle partner
 * does the work in the callback. Pausing changes three things together: the panel's visibility,
 * the time scale and the board's isPause. UnPause and Drop undo all three themselves, while
 * Restart and GoHome restore the time scale and leave the rest to the canvas reset.
 */
#include "screens/PauseScript.h"

#include "board/TypeAction.h"
#include "effects/FaderControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"

void PauseScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

// Ingame alone is not enough: a canvas reset closes input separately, and the board keeps its own
// isGameOver flag.
bool PauseScript::InPlay() {
  return MainState::state == MainState::State::Ingame && MainState::allowButton &&
         !MainObjControl::main->typeAction->isGameOver;
}

void PauseScript::PauseGame() {
  if (InPlay()) {
    MainCanvas::mainCanvas->faderScript->Fade([this] { Midle(); });
  }
}

// The level may have ended while the fade was covering the screen: then there is nothing left
// to pause, and freezing time would leave the end panel dead.
void PauseScript::Midle() {
  if (!InPlay()) {
    return;
  }
  SetActive(true);
  engine::time().setTimeScale(0.0F);
  MainObjControl::main->typeAction->isPause = true;
}

// Acts at once, without a fade, because LostScript::GameOver calls it while bringing up its own
// panel. A hidden panel means there is no pause to undo.
void PauseScript::Drop() {
  if (!gameObject().activeSelf()) {
    return;
  }
  engine::time().setTimeScale(1.0F);
  MainObjControl::main->typeAction->isPause = false;
  SetActive(false);
}

void PauseScript::UnPause() {
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleUnPause(); });
}

void PauseScript::MidleUnPause() {
  engine::time().setTimeScale(1.0F);
  MainObjControl::main->typeAction->isPause = false;
  SetActive(false);
}

void PauseScript::Restart() {
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleRestart(); });
}

void PauseScript::MidleRestart() {
  engine::time().setTimeScale(1.0F);
  // Reset(true) also hides this panel and resets the board, so neither is done here.
  MainCanvas::mainCanvas->Reset(true);
}

void PauseScript::GoHome() {
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleHome(); });
}

void PauseScript::MidleHome() {
  engine::time().setTimeScale(1.0F);
  MainObjControl::main->typeAction->SetMat();
  MainCanvas::mainCanvas->Reset(false);
  // Comes after the reset, so Home is the state that stands.
  MainState::state = MainState::State::Home;
}
