/*
 * Turns a back press into one action chosen by MainState::state. Pausing goes straight to the
 * pause panel, which applies its own checks; going home fades first and resets the canvas from the
 * fade's callback.
 */
#include "screens/ListenBackButton.h"

#include "effects/FaderControl.h"
#include "platform/core/Services.h"
#include "screens/MainCanvas.h"
#include "screens/MainState.h"
#include "screens/PauseScript.h"

void ListenBackButton::OnFrame() {
  if (!engine::input().backPressedThisFrame()) {
    return;
  }
  switch (MainState::state) {
    case MainState::State::Ingame:
      MainCanvas::mainCanvas->pauseScript->PauseGame();
      break;
    case MainState::State::GameOver:
    case MainState::State::Select:
      BackHome();
      break;
    case MainState::State::Home:
    case MainState::State::Waiting:
      break;
  }
}

void ListenBackButton::BackHome() {
  MainCanvas::mainCanvas->faderScript->Fade([this] { MidleHome(); });
}

void ListenBackButton::MidleHome() { MainCanvas::mainCanvas->Reset(false); }
