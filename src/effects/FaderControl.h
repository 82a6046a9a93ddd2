#pragma once
// The full-screen cover of the main canvas: Fade(fn) covers the screen, calls fn at full cover
// and uncovers it again, all on unscaled time so it also runs while the game is paused.
#include "effects/EffectControl.h"
#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class Image;
}

class FaderControl : public engine::Component {
 public:
  using Callback0 = EffectControl::Callback0;

  engine::Image* image = nullptr;  // scene: the cover
  float durationFade = 0.0F;       // scene: covering phase, seconds
  float durationFadeOut = 0.0F;    // scene: uncovering phase, seconds

  // Starts StartFade(fn) on this component and returns at once.
  void Fade(Callback0 fn);
  // Switches the cover on (drawn, taking taps) or off.
  void SetActive(bool isActive);
  // Nothing to reset: a running fade finishes by itself.
  void Reset() {}

  engine::Routine StartFade(Callback0 fn);
};
