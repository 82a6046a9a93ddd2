#include "screens/bar.h"

#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Ui.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"

void bar::SetFill(float fill) {
  if (barImage != nullptr) {
    barImage->fillAmount = fill;
  }
}

void bar::TimerGo(float newTime) {
  duration = newTime;
  timeRun = StartCoroutine(StartTimer());
}

engine::Routine bar::StartTimer() {
  running = true;
  timer = 0.0F;
  SetFill(0.0F);
  // Each phase ends on the first frame that finds the timer at or past its end. The timer is
  // the bar's own, so the stars can be read from it (and tests can move it on).
  co_await engine::Tween({durationIn, engine::TweenClock::Scaled,
                          engine::TweenOrder::AdvanceThenWrite, engine::TweenEnd::Before, &timer},
                         [this](float t) { SetFill(t); });
  timer = 0.0F;
  SetFill(1.0F);
  co_await engine::WaitSeconds{kHoldSeconds};
  co_await engine::Tween({duration, engine::TweenClock::Scaled,
                          engine::TweenOrder::AdvanceThenWrite, engine::TweenEnd::Before, &timer},
                         [this](float t) { SetFill(1.0F - t); });
  MainCanvas::mainCanvas->lostScript->GameOver();
  running = false;
}

void bar::StopTimer() {
  if (running) {
    StopCoroutine(timeRun);
  }
}

void bar::Reset() { SetFill(0.0F); }

int bar::GetStar() const {
  const float r = duration > 0.0F ? timer / duration : 0.0F;
  if (r < 0.8F) {
    return 3;
  }
  if (r < 0.9F) {
    return 2;
  }
  return 1;
}
