#include "effects/OnClickCanvasButton.h"

#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "services/MainAudio.h"

using engine::lerp;
using engine::Point3;

void OnClickCanvasButton::OnEnabled() {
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
  float currentTime = 0.0F;
  while (currentTime < timeZoomOut) {
    transform().setLocalScale(lerp(kOne, scaleZoom, currentTime / timeZoomOut));
    currentTime += engine::time().unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  onClick.Invoke();
  if (MainAudio::main != nullptr) {
    MainAudio::main->PlaySound(TypeAudio::SoundClick);
  }
  currentTime = 0.0F;
  while (currentTime < timeZoomIn) {
    transform().setLocalScale(lerp(scaleZoom, kOne, currentTime / timeZoomIn));
    currentTime += engine::time().unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds{kRestAfterBounce};
  running = false;
}
