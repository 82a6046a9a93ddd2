/*
 * Begin sets the starting look, and OnFrame then counts the delay and afterwards blends scale and
 * opacity. The single timer t serves both phases, with starting telling them apart. Clearing
 * enableAnimating freezes everything where it stands.
 */
#include "effects/UISpread.h"

#include <utility>

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Ui.h"

using engine::Point3;

void UISpread::OnFirstFrame() { Begin(); }

void UISpread::Reset() {
  enableAnimating = true;
  Begin();
}

void UISpread::Begin() {
  if (!enableAnimating) {
    return;
  }
  t = 0.0F;
  starting = false;
  image = gameObject().GetComponent<engine::Image>();
  SetOpacity(fromOpacity);
  frSc = Point3{1.0F, 1.0F, 1.0F} * fromScale;
  toSc = Point3{1.0F, 1.0F, 1.0F} * toScale;
  transform().setLocalScale(frSc);
}

void UISpread::OnFrame() {
  if (!enableAnimating) {
    return;
  }
  const float dt = engine::time().deltaTime();
  if (!starting) {
    t += dt;
    if (t >= delayStart) {
      t = 0.0F;
      starting = true;
    }
    // The change begins on the next frame, so even a zero delay takes one frame.
    return;
  }
  if (t < Duration) {
    t += dt;
    const float k = engine::TweenProgress(t, Duration);
    transform().setLocalScale(engine::lerp(frSc, toSc, k));
    SetOpacity(engine::lerp(fromOpacity, toOpacity, k));
    if (t >= Duration && repeating) {
      // Swapping the ends makes the next pass run back from where this one stopped. Without
      // repeating, t stays at or past Duration and the writes cease.
      t = 0.0F;
      std::swap(frSc, toSc);
      std::swap(fromOpacity, toOpacity);
    }
  }
}

void UISpread::SetOpacity(float opacity) {
  if (image != nullptr) {
    image->color.a = opacity;
  }
}
