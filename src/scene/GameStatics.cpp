/*
 * Drops cached face materials, unregisters the components by nulling their static pointers without
 * destroying them, and returns to the Home state with the button gate shut.
 */
#include "scene/GameStatics.h"

#include "ads/AdsController.h"
#include "level/MatControl.h"
#include "screens/MainButton.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "services/MainAudio.h"

void ResetGameStatics() {
  MainState::state = MainState::State::Home;
  MainState::allowButton = false;
  MatControl::Clear();
  MainObjControl::main = nullptr;
  MainCanvas::mainCanvas = nullptr;
  MainAudio::main = nullptr;
  MainButton::mainButton = nullptr;
  AdsController::Instance = nullptr;
}
