#pragma once
// The device back key, polled once per frame: pause during play, home from the end panels and
// the level select, nothing on the home screen.
#include "platform/core/Component.h"

class ListenBackButton : public engine::Component {
 public:
  void OnFrame() override;
  // Fade, then home. Also bound to the level select's on-screen back button.
  void BackHome();
  void MidleHome();
};
