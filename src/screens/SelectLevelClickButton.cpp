#include "screens/SelectLevelClickButton.h"

#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "services/MainAudio.h"

namespace {
constexpr engine::Point3 kOne{1.0F, 1.0F, 1.0F};
}

void SelectLevelClickButton::OnEnabled() {
  running = false;
  transform().setLocalScale(kOne);
}

void SelectLevelClickButton::OnTap() {
  if (!running) {
    StartCoroutine(ButtonClick());
  }
}

engine::Routine SelectLevelClickButton::ButtonClick() {
  running = true;
  float t = 0.0F;
  while (t < timeZoomOut) {
    transform().setLocalScale(engine::lerp(kOne, scaleZoom, t / timeZoomOut));
    t += engine::time().unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  MainAudio::main->PlaySound(TypeAudio::SoundClick);
  t = 0.0F;
  while (t < timeZoomIn) {
    transform().setLocalScale(engine::lerp(scaleZoom, kOne, t / timeZoomIn));
    t += engine::time().unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds{kRestSeconds};
  running = false;
}
