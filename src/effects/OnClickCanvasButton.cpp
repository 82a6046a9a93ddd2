/*
 * Each accepted tap runs one coroutine that zooms the button out, fires the actions and the sound
 * at full size, zooms back and rests, with the running flag up throughout to turn away other taps.
 */
#include "effects/OnClickCanvasButton.h"

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "services/MainAudio.h"

using engine::lerp;
using engine::Point3;

void OnClickCanvasButton::OnEnabled() {
  // Clears what a cut-short bounce could leave behind: a raised flag would make OnTap ignore taps
  // from then on.
  running = false;
  transform().setLocalScale({1.0F, 1.0F, 1.0F});
}

void OnClickCanvasButton::OnTap() {
  if (!running) {
    StartCoroutine(ButtonClick());
  }
}

engine::Routine OnClickCanvasButton::ButtonClick() {
  constexpr Point3 kOne{1.0F, 1.0F, 1.0F};
  running = true;
  co_await EffectControl::TapZoom(transform(), kOne, scaleZoom, timeZoomOut);
  onClick.Invoke();
  if (MainAudio::main != nullptr) {
    MainAudio::main->PlaySound(TypeAudio::SoundClick);
  }
  co_await EffectControl::TapZoom(transform(), scaleZoom, kOne, timeZoomIn);
  co_await engine::WaitSeconds{kRestAfterBounce};
  running = false;
}
