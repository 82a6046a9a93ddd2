/*
 * Animates a banner through its y scale alone. Reset shows it at height 0, then StartAnim runs
 * ScaleOut, which opens it, holds it, closes it, starts the board animation and hides the banner.
 */
#include "screens/LevelShowScript.h"

#include <string>

#include "effects/TypeWater.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Ui.h"
#include "screens/MainObjControl.h"

void LevelShowScript::Reset() {
  SetActive(true);
  transform().setLocalScale({1.0F, 0.0F, 1.0F});
}

void LevelShowScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }

void LevelShowScript::SetLv(int newLv) {
  if (lvText != nullptr) {
    lvText->SetText(std::to_string(newLv));
  }
}

void LevelShowScript::StartAnim(float waitTime, int currentLevel) {
  StartCoroutine(ScaleOut(waitTime, currentLevel));
}

engine::Routine LevelShowScript::ScaleOut(float waitTime, int currentLevel) {
  SetLv(currentLevel);
  co_await engine::WaitSeconds{waitTime};
  co_await engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite,
       engine::TweenEnd::Before},
      [this](float t) {
        transform().setLocalScale({1.0F, t, 1.0F});
      },
      [] {});
  co_await engine::WaitSeconds{0.6F};
  co_await engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite,
       engine::TweenEnd::Before},
      [this](float t) {
        // Runs the opening backwards: t = 0.25 gives a height of 0.75.
        transform().setLocalScale({1.0F, 1.0F - t, 1.0F});
      },
      [this] {
        // Sets the flat end height outright instead of relying on the last tween step to reach 0.
        transform().setLocalScale({1.0F, 0.0F, 1.0F});
      });
  co_await engine::WaitSeconds{0.2F};
  // Comes before SetActive(false), because this routine belongs to the object being switched off.
  MainObjControl::main->typeWater->AnimationTessel();
  SetActive(false);
}
