/*
 * Tells the platform to hold or release the screen only when InPlay changes its answer; held_
 * remembers the last request.
 */
#include "screens/ScreenAwake.h"

#include "board/TypeAction.h"
#include "platform/core/Services.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"

bool ScreenAwake::InPlay() {
  const MainObjControl* registry = MainObjControl::main;
  // A missing registry or board counts as not playing.
  const TypeAction* board = registry != nullptr ? registry->typeAction : nullptr;
  return MainState::state == MainState::State::Ingame && board != nullptr && !board->isPause &&
         !board->isGameOver;
}

void ScreenAwake::OnFrame() {
  const bool play = InPlay();
  if (play != held_) {
    held_ = play;
    engine::app().KeepScreenAwake(play);
  }
}
