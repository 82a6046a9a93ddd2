#include "screens/TimerWarning.h"

#include <cmath>

#include "platform/ui/Ui.h"
#include "screens/bar.h"

namespace {
constexpr engine::Color kSteady{1.0F, 1.0F, 1.0F, 1.0F};
constexpr float kDimmest = 0.6F;
constexpr float kTwoPi = 6.2831853F;
}  // namespace

bool TimerWarning::Warning() const {
  // The routine itself, not the running flag, which an outside stop leaves set.
  return timer != nullptr && timer->IsRunning(timer->timeRun) && timer->duration > kWarnSeconds &&
         timer->duration - timer->timer <= kWarnSeconds;
}

void TimerWarning::OnFrame() {
  if (fill == nullptr) {
    return;
  }
  if (!Warning() || warningPicture == nullptr) {
    fill->sprite = normalPicture;
    fill->color = kSteady;
    return;
  }
  fill->sprite = warningPicture;
  // Follows the clock's own time, so it stands still while the game is paused.
  const float wave = 0.5F + 0.5F * std::cos(kTwoPi * kPulsesPerSecond * timer->timer);
  const float k = kDimmest + (1.0F - kDimmest) * wave;
  fill->color = {k, k, k, 1.0F};
}
