#pragma once
// Keeps the screen awake while a level is in play (a level can run for minutes without a
// touch): asked for when play starts or goes on, let go on pause, on the end panels and
// on every other screen.
#include "platform/core/Component.h"

class ScreenAwake : public engine::Component {
 public:
  // A level is being played: in game, neither paused nor over.
  [[nodiscard]] static bool InPlay();
  void OnFrame() override;

 private:
  bool held_ = false;
};
