#pragma once
// A stand-alone sound-effect switch.
#include "platform/core/Component.h"

namespace engine {
struct Texture;
class Image;
}  // namespace engine

class MainButton : public engine::Component {
 public:
  static MainButton* mainButton;
  static MainButton* Main() { return mainButton; }

  const engine::Texture* soundOnTexture = nullptr;
  const engine::Texture* SoundOffTexture = nullptr;
  engine::Image* soundImage = nullptr;
  bool soundOn = false;

  // Needs the sound player registered already.
  void OnCreated() override;
  ~MainButton() override;

  // Flips the switch, shows and stores it and applies it to the effect volumes.
  void ChangeSoundTexture();
  // Ends with the switch equal to isSoundOn.
  void UpdateSound(bool isSoundOn);
  // Button: flips the switch when input is allowed.
  void ChangeSound();
};
