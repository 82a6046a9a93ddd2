#pragma once
// A hint or reshuffle button looks spent (grey face, faded icon) while its allowance is 0.
// A look only; the allowance and the button's action are the in-game panel's own.
#include "platform/core/Component.h"

namespace engine {
class Image;
struct Texture;
}  // namespace engine

class SpentButtonLook : public engine::Component {
 public:
  const int* allowance = nullptr;  // the count this button spends
  engine::Image* face = nullptr;
  engine::Image* icon = nullptr;
  const engine::Texture* normalFace = nullptr;
  const engine::Texture* spentFace = nullptr;

  static constexpr float kSpentIconAlpha = 0.55F;

  [[nodiscard]] bool Spent() const { return allowance != nullptr && *allowance < 1; }
  void OnFrame() override;
};
