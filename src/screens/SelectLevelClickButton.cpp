/*
 * Zooms the object up, plays a click, zooms it back and rests before another tap counts.
 */
#include "screens/SelectLevelClickButton.h"

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "services/MainAudio.h"

namespace {
constexpr engine::Point3 kOne{1.0F, 1.0F, 1.0F};
}

void SelectLevelClickButton::OnEnabled() {
  // Clears what an unfinished tap routine would leave behind.
  running = false;
  transform().setLocalScale(kOne);
}

void SelectLevelClickButton::OnTap() {
  if (!running) {
    StartCoroutine(ButtonClick());
  }
}

// With the default times, taps are ignored for about 0.6 s: 0.1 out, 0.2 back and 0.3 of rest.
engine::Routine SelectLevelClickButton::ButtonClick() {
  running = true;
  co_await EffectControl::TapZoom(transform(), kOne, scaleZoom, timeZoomOut);
  MainAudio::main->PlaySound(TypeAudio::SoundClick);
  co_await EffectControl::TapZoom(transform(), scaleZoom, kOne, timeZoomIn);
  co_await engine::WaitSeconds{kRestSeconds};
  running = false;
}
