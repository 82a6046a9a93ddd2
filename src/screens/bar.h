#pragma once
// The level timer shown as a bar: it fills as a short show, holds full for three seconds and
// drains over the level's time; empty loses the level. The used share rates a win.
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class Image;
}

class bar : public engine::Component {
 public:
  float durationIn = 1.0F;  // scene: the fill-up show, seconds
  float duration = 0.0F;    // countdown of the current level, seconds
  bool running = false;
  engine::Image* barImage = nullptr;
  engine::RoutineHandle timeRun;
  float timer = 0.0F;  // seconds elapsed in the current phase

  static constexpr float kHoldSeconds = 3.0F;

  void TimerGo(float newTime);
  engine::Routine StartTimer();
  void StopTimer();
  // Bar empty; the clock is not touched.
  void Reset();
  // 3 below 80% of the countdown used, 2 below 90%, else 1.
  [[nodiscard]] int GetStar() const;

 private:
  void SetFill(float fill);
};
