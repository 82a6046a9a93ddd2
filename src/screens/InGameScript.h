#pragma once
// The panel over the board during play: level label, hint and reshuffle buttons with their
// counts (three each per attempt), pause and speaker buttons.
#include "platform/core/Component.h"

namespace engine {
struct Texture;
class Image;
class Text;
}  // namespace engine

class InGameScript : public engine::Component {
 public:
  const engine::Texture* soundOnTexture = nullptr;
  const engine::Texture* SoundOffTexture = nullptr;
  engine::Image* soundImage = nullptr;
  engine::Text* findText = nullptr;
  engine::Text* renewText = nullptr;
  engine::Text* lvText = nullptr;
  int findInt = 3;
  int renewInt = 3;

  static constexpr int kAllowance = 3;

  void Reset(bool isActive);
  void SetActive(bool isActive);
  void ResetCurrentLevel(int currentLevel);
  void ChangeMusicexture(bool isOn);

  // Buttons.
  void Find();
  void ReNew();
  void Pause();
  void Sound();

  // The player left the game.
  void OnAppPause() override;
};
