#pragma once
// The pause panel: entered and left through fades; while it shows the time scale is 0.
#include "platform/core/Component.h"

class PauseScript : public engine::Component {
 public:
  void SetActive(bool isActive);
  void Reset() { SetActive(false); }
  // Pause button and back key: acts only while a level is in play.
  void PauseGame();
  void Midle();
  // The level ended in the very frame a pause landed (time stops only from the next frame):
  // the end stands and the pause is dropped.
  void Drop();

  // Buttons.
  void UnPause();
  void MidleUnPause();
  void Restart();
  void MidleRestart();
  void GoHome();
  void MidleHome();

 private:
  // A level is in play: on screen, input open, neither won nor lost.
  static bool InPlay();
};
