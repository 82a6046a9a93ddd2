#include "support/StandInLevelStart.h"

#include "board/TypeAction.h"
#include "level/CuberCreater.h"
#include "platform/core/SceneObject.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "services/Settings.h"

void StandInLevelStart(int level) {
  MainObjControl* reg = MainObjControl::main;
  if (reg == nullptr || reg->cubeCreater == nullptr || reg->typeAction == nullptr) {
    return;
  }
  CuberCreater& creater = *reg->cubeCreater;
  Settings::SetLevel(level);
  reg->typeAction->Reset();
  creater.ResetFromLevel(level);
  reg->typeAction->SetTypePlay(level);
  for (int r = 1; r < creater.numberRow - 1; ++r) {
    for (int c = 1; c < creater.numberCol - 1; ++c) {
      if (engine::SceneObject* tile = creater.listTessel(r, c)) {
        tile->transform().setLocalPosition(creater.listPost(r, c));
      }
    }
  }
  MainState::state = MainState::State::Ingame;
  MainState::allowButton = true;
}
