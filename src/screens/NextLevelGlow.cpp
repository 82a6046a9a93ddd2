/*
 * Checks each frame whether its cell is the next level, switches halo and rim to match and pulses
 * the halo's alpha.
 */
#include "screens/NextLevelGlow.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Ui.h"
#include "screens/ItemUnit.h"
#include "screens/StarLevelControl.h"

namespace {
constexpr float kTwoPi = 6.2831853F;
constexpr float kLow = 0.3F;
constexpr float kHigh = 0.75F;
}  // namespace

// ItemUnit::SetOpen turns the star slots off only for the highest unlocked level, so star1 alone
// settles it; a locked cell already fails at openObj.
bool NextLevelGlow::IsNext() const {
  return cell != nullptr && cell->openObj != nullptr && cell->openObj->activeSelf() &&
         cell->star1 != nullptr && !cell->star1->gameObject().activeSelf();
}

void NextLevelGlow::OnFrame() {
  if (halo == nullptr) {
    return;
  }
  // Off, not just see-through, on every other cell: nothing to draw there.
  const bool next = IsNext();
  if (halo->enabled() != next) {
    halo->setEnabled(next);
  }
  if (rim != nullptr && rim->enabled() != next) {
    rim->setEnabled(next);
  }
  if (!next) {
    return;
  }
  // Unscaled time keeps the pulse going at time scale 0; fmod wraps the phase below 1.
  phase_ = std::fmod(phase_ + engine::time().unscaledDeltaTime() / kPulseSeconds, 1.0F);
  // Phase 0 gives 0.75, phase 0.25 gives 0.525 and phase 0.5 gives 0.3.
  halo->color.a = kLow + (kHigh - kLow) * (0.5F + 0.5F * std::cos(kTwoPi * phase_));
}
