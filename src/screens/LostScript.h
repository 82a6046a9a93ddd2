#pragma once
// The lost panel: slides in when the clock runs out; try again and home.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class LostScript : public engine::Component {
 public:
  engine::Transform* rec = nullptr;  // scene: the panel's rectangle
  engine::Text* lvText = nullptr;
  std::string interstitialUnitA;  // deployment setting

  static constexpr float kSlideSeconds = 0.5F;

  void Reset();
  void SetActive(bool isActive);
  void UpdateLevelText(int lv);
  void GameOver();

  // Buttons (no gate of their own).
  void TryAgainButton();
  void HomeButton();
  void MidleTryAgain();
  void MidleHome();

 private:
  void ShowAndRequestInterstitial() const;
};
