#pragma once
// The win panel: slides in, shows one to three stars one after another, unlocks the next
// level and offers next level and home. Its buttons wait for the stars.
#include <string>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class StarControl;

class WinScript : public engine::Component {
 public:
  engine::Transform* rec = nullptr;  // scene: the panel's rectangle
  StarControl* star1 = nullptr;
  StarControl* star2 = nullptr;
  StarControl* star3 = nullptr;
  engine::Text* lvText = nullptr;
  int numberStar = 0;
  bool allowButton = false;
  // Deployment settings.
  std::string interstitialUnitA;
  std::string interstitialUnitB;

  static constexpr float kSlideSeconds = 0.8F;
  static constexpr float kStarStepSeconds = 0.3F;
  static constexpr int kLastLevel = 100;

  void Reset();
  void SetActive(bool isActive);
  void UpdateLevelText(int lv);
  void GameWin(int starNumber);
  void MidleMoveDown();
  engine::Routine StartScaleStar();

  // Buttons.
  void ContinueButton();
  void HomeButton();
  void MidleContinue();
  void MidleHome();
};
