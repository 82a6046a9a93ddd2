#include "effects/FaderControl.h"

#include <utility>

#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Ui.h"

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
  engine::Color color = image->color;
  const auto setAlpha = [&](float a) {
    color.a = a;
    image->color = color;
  };
  setAlpha(0.0F);
  // The cover fades in on unscaled time (it runs while the game is paused), the switch happens
  // under full cover, then it fades out.
  co_await engine::Tween(
      {durationFade, engine::TweenClock::Unscaled, engine::TweenOrder::AdvanceThenWrite},
      [&](float t) { setAlpha(engine::lerp(0.0F, 1.0F, t)); });
  setAlpha(1.0F);
  if (!fn.empty()) {
    fn.Invoke();
  }
  co_await engine::Tween(
      {durationFadeOut, engine::TweenClock::Unscaled, engine::TweenOrder::AdvanceThenWrite},
      [&](float t) { setAlpha(engine::lerp(1.0F, 0.0F, t)); });
  setAlpha(0.0F);
  SetActive(false);
}
