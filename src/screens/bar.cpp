#include "screens/bar.h"

#include "platform/Services.h"
#include "platform/Ui.h"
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
  // The comparison comes before the addition: the phase ends on the first frame that finds
  // the timer at or past its end.
  while (timer < durationIn) {
    timer += engine::time().deltaTime();
    SetFill(timer / durationIn);
    co_await engine::NextFrame{};
  }
  timer = 0.0F;
  SetFill(1.0F);
  co_await engine::WaitSeconds{kHoldSeconds};
  while (timer < duration) {
    timer += engine::time().deltaTime();
    SetFill(1.0F - timer / duration);
    co_await engine::NextFrame{};
  }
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
