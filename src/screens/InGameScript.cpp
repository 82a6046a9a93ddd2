/*
 * Keeps two spendable counts, shows them as text and forwards presses to the board, the pause
 * panel and the start panel. Reset refills both counts; Find and ReNew each take one off and then
 * call the board. Find, ReNew and Pause do nothing while MainState::allowButton is false; Sound
 * has no such gate here.
 */
#include "screens/InGameScript.h"

#include <string>

#include "board/TypeAction.h"
#include "effects/FaderControl.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Ui.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/PauseScript.h"
#include "screens/StartGameScript.h"

namespace {

void ShowCount(engine::Text* text, int value) {
  if (text != nullptr) {
    text->SetText(std::to_string(value));
  }
}

}  // namespace

void InGameScript::Reset(bool isActive) {
  findInt = kAllowance;
  renewInt = kAllowance;
  ShowCount(renewText, renewInt);
  ShowCount(findText, findInt);
  SetActive(isActive);
}

void InGameScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void InGameScript::ResetCurrentLevel(int currentLevel) {
  if (lvText != nullptr) {
    lvText->SetText("Level\n" + std::to_string(currentLevel));
  }
}

void InGameScript::ChangeMusicexture(bool isOn) {
  if (soundImage != nullptr) {
    soundImage->sprite = isOn ? soundOnTexture : SoundOffTexture;
  }
}

void InGameScript::Find() {
  if (findInt < 1 || !MainState::allowButton) {
    return;
  }
  // Paid before the board acts: from 3, three presses lead to 0 and the fourth returns at the
  // guard above.
  --findInt;
  ShowCount(findText, findInt);
  MainObjControl::main->typeAction->Find();
}

void InGameScript::ReNew() {
  if (renewInt < 1 || !MainState::allowButton) {
    return;
  }
  --renewInt;
  ShowCount(renewText, renewInt);
  MainObjControl::main->typeAction->ReNew();
}

void InGameScript::Pause() {
  if (MainState::allowButton) {
    MainCanvas::mainCanvas->pauseScript->PauseGame();
  }
}

void InGameScript::OnAppPause() {
  // The player left during play: the pause panel opens as the pause button opens it, unless
  // it is open already or a screen switch is under way.
  const MainCanvas* canvas = MainCanvas::mainCanvas;
  // The order matters: the board is reached through MainObjControl::main only after the state is
  // known to be Ingame.
  if (MainState::state != MainState::State::Ingame || canvas == nullptr ||
      MainObjControl::main->typeAction->isPause) {
    return;
  }
  // An enabled fader image stands for a fade in progress; pausing now would ask for a second fade
  // on top of it.
  const FaderControl* fader = canvas->faderScript;
  if (fader != nullptr && fader->image != nullptr && fader->image->enabled()) {
    return;
  }
  // Goes through the button's own gate, so leaving while input is closed opens nothing.
  Pause();
}

void InGameScript::Sound() { MainCanvas::mainCanvas->startGameScript->MusicClick(); }
