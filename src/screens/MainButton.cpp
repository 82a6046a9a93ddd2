/*
 * Keeps one sound flag and applies it to the picture, the stored setting and the audio player
 * together. Changes go through ChangeSoundTexture, which flips first, so a caller wanting a given
 * value stores its opposite beforehand.
 */
#include "screens/MainButton.h"

#include "platform/ui/Ui.h"
#include "screens/MainState.h"
#include "services/MainAudio.h"
#include "services/Settings.h"

MainButton* MainButton::mainButton = nullptr;

MainButton::~MainButton() {
  if (mainButton == this) {
    mainButton = nullptr;
  }
}

void MainButton::OnCreated() {
  mainButton = this;
  // A stored 1 gives false here, and the flip in the next call makes it true.
  soundOn = Settings::GetSound() != 1;
  ChangeSoundTexture();
}

void MainButton::ChangeSoundTexture() {
  soundOn = !soundOn;
  if (soundImage != nullptr) {
    soundImage->sprite = soundOn ? soundOnTexture : SoundOffTexture;
  }
  Settings::SetSound(soundOn ? 1 : 0);
  MainAudio::main->MuteSound(soundOn);
}

void MainButton::UpdateSound(bool isSoundOn) {
  soundOn = !isSoundOn;
  ChangeSoundTexture();
}

void MainButton::ChangeSound() {
  if (MainState::allowButton) {
    ChangeSoundTexture();
  }
}
