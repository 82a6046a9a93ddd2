/*
 * Show pairs each overlay with one tile and runs a separate Flash coroutine for it. While it runs,
 * Flash copies the tile's transform and sets a pulsing alpha each frame, then hides the overlay.
 * The overlay's active flag doubles as the state that Showing reads.
 */
#include "effects/PairFailFlash.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Render.h"

namespace {
constexpr float kTwoPi = 6.2831853F;
constexpr engine::Color kRed{1.0F, 0.12F, 0.08F, 0.0F};

// The overlay takes the tile's place, turn and size under the tile's own parent.
void Follow(engine::Transform& overlay, const engine::Transform& tile) {
  // Reparent first, because the local values copied below mean the same place only under the same
  // parent.
  if (overlay.parent() != tile.parent()) {
    overlay.SetParent(tile.parent(), false);
  }
  overlay.setLocalPosition(tile.localPosition());
  overlay.setLocalRotation(tile.localRotation());
  overlay.setLocalScale(tile.localScale());
}

void SetAlpha(engine::SceneObject& overlay, float a) {
  if (auto* r = overlay.GetComponent<engine::MeshRenderer>()) {
    engine::Color c = kRed;
    c.a = a;
    r->material().SetColor("_Color", c);
  }
}
}  // namespace

void PairFailFlash::Show(engine::SceneObject* first, engine::SceneObject* second) {
  const engine::SceneObject* tiles[2] = {first, second};
  for (std::size_t k = 0; k < flashes.size(); ++k) {
    if (flashes[k] == nullptr) {
      continue;
    }
    // The old flash is stopped before the overlay is hidden, so it cannot go on writing beside the
    // new one. Hiding here also covers a null tile, whose overlay then stays off.
    StopCoroutine(running_[k]);
    flashes[k]->SetActive(false);
    if (tiles[k] != nullptr) {
      running_[k] = StartCoroutine(Flash(flashes[k], tiles[k]));
    }
  }
}

bool PairFailFlash::Showing() const {
  for (const engine::SceneObject* f : flashes) {
    if (f != nullptr && f->activeSelf()) {
      return true;
    }
  }
  return false;
}

engine::Routine PairFailFlash::Flash(engine::SceneObject* overlay,
                                     const engine::SceneObject* tile) {
  overlay->SetActive(true);
  co_await engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvanceOnWaking,
       engine::TweenEnd::Before},
      [&](float share) {
        Follow(overlay->transform(), tile->transform());
        // Two bright pulses, the second weaker than the first.
        const float pulse = 0.5F - 0.5F * std::cos(kTwoPi * kPulses * share);
        // The cosine is zero at shares 0, 0.5 and 1, and the last factor fades the second pulse:
        // alpha is 0.525 at share 0.25 and 0.375 at 0.75.
        SetAlpha(*overlay, kPeakAlpha * pulse * (1.0F - 0.5F * share));
      },
      [&] { overlay->SetActive(false); });
}
