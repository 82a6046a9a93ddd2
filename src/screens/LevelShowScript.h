#pragma once
// A level banner that unfolds, holds, folds and then starts the board entrance animation.
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class Text;
}

class LevelShowScript : public engine::Component {
 public:
  engine::Text* lvText = nullptr;
  float duration = 0.3F;  // scene: seconds of each fold movement

  // Shown, folded flat.
  void Reset();
  void SetActive(bool isActive);
  void SetLv(int newLv);
  void StartAnim(float waitTime, int currentLevel);
  engine::Routine ScaleOut(float waitTime, int currentLevel);
};
