#include "effects/FaderControl.h"

#include <utility>

#include "platform/Services.h"
#include "platform/Ui.h"

void FaderControl::Fade(Callback0 fn) { StartCoroutine(StartFade(std::move(fn))); }

void FaderControl::SetActive(bool isActive) {
  if (image != nullptr) {
    image->setEnabled(isActive);
  }
}

engine::Routine FaderControl::StartFade(Callback0 fn) {
  if (image == nullptr) {
    // No cover in the scene: the switch still happens, just without the fade.
    if (!fn.empty()) {
      fn.Invoke();
    }
    co_return;
  }
  SetActive(true);
  float timer = 0.0F;
  engine::Color color = image->color;
  color.a = 0.0F;
  image->color = color;

  while (timer <= durationFade) {
    timer += engine::time().unscaledDeltaTime();
    color.a = engine::lerp(0.0F, 1.0F, EffectControl::Progress(timer, durationFade));
    image->color = color;
    co_await engine::NextFrame{};
  }
  color.a = 1.0F;
  image->color = color;
  if (!fn.empty()) {
    fn.Invoke();
  }

  timer = 0.0F;
  while (timer <= durationFadeOut) {
    timer += engine::time().unscaledDeltaTime();
    color.a = engine::lerp(1.0F, 0.0F, EffectControl::Progress(timer, durationFadeOut));
    image->color = color;
    co_await engine::NextFrame{};
  }
  color.a = 0.0F;
  image->color = color;
  SetActive(false);
}
