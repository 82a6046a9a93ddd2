#include "effects/WinConfetti.h"

#include <cmath>
#include <cstdint>

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/routines/Tween.h"
#include "platform/ui/Ui.h"

namespace {
constexpr float kTwoPi = 6.2831853F;
constexpr float kGravity = 900.0F;   // canvas units per second squared, downwards
constexpr float kTerminal = 200.0F;  // paper flutters down no faster than this
constexpr float kDrag = 0.6F;        // seconds for the sideways throw to die away
constexpr float kFadeShare = 0.7F;   // share of the time after which pieces fade

// A fixed spread per piece, so the shower does not draw on the game's random numbers.
float Spread(int piece, std::uint32_t salt) {
  std::uint32_t h = static_cast<std::uint32_t>(piece) * 0x9E3779B1U ^ salt * 0x85EBCA77U;
  h ^= h >> 15;
  h *= 0x2C1B3C6DU;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFU) / 65535.0F;
}
// Pieces not in the air are switched off, so there is nothing to draw for them.
void SetShown(engine::Image& piece, float alpha) {
  piece.color.a = alpha;
  if (piece.enabled() != (alpha > 0.0F)) {
    piece.setEnabled(alpha > 0.0F);
  }
}
}  // namespace

void WinConfetti::OnEnabled() { StartCoroutine(Shower()); }

engine::Routine WinConfetti::Shower() {
  for (engine::Image* piece : pieces) {
    if (piece != nullptr) {
      SetShown(*piece, 0.0F);
    }
  }
  co_await engine::WaitSeconds{delay};
  co_await engine::Tween(
      {kSeconds, engine::TweenClock::Scaled, engine::TweenOrder::WriteThenAdvanceOnWaking,
       engine::TweenEnd::Before},
      [this](float /*share*/, float t) {
        const float fade = t < kSeconds * kFadeShare ? 1.0F
                                                     : 1.0F - (t - kSeconds * kFadeShare) /
                                                                  (kSeconds * (1.0F - kFadeShare));
        for (int k = 0; k < kPieces; ++k) {
          engine::Image* piece = pieces[static_cast<std::size_t>(k)];
          if (piece == nullptr) {
            continue;
          }
          // Thrown up and out from above the card, then fluttering down, spinning.
          const float angle = kTwoPi * (0.08F + 0.34F * Spread(k, 1U));
          const float speed = 300.0F + 360.0F * Spread(k, 2U);
          const float late = 0.25F * Spread(k, 3U);
          const float s = t > late ? t - late : 0.0F;
          const float side = k % 2 == 0 ? 1.0F : -1.0F;
          const float x = side * std::cos(angle) * speed * kDrag * (1.0F - std::exp(-s / kDrag));
          // Up and slowing, then falling until it flutters at its terminal speed.
          const float up = std::sin(angle) * speed;
          const float turn = (up + kTerminal) / kGravity;
          const float y =
              s < turn ? fromY + up * s - 0.5F * kGravity * s * s
                       : fromY + up * turn - 0.5F * kGravity * turn * turn - kTerminal * (s - turn);
          engine::Transform& tr = piece->transform();
          tr.setAnchoredPosition({x, y});
          tr.setLocalEulerAngles({0.0F, 0.0F, side * (200.0F + 400.0F * Spread(k, 4U)) * s});
          SetShown(*piece, t > late ? fade : 0.0F);
        }
      },
      [this] {
        for (engine::Image* piece : pieces) {
          if (piece != nullptr) {
            SetShown(*piece, 0.0F);
          }
        }
      });
}
