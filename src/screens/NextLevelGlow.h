#pragma once
// The level-select cell of the next level to play (open, its star slots not shown) wears a
// rounded gold rim in a softly pulsing gold glow. A look only; the cell's state is the level
// select's own.
#include "platform/core/Component.h"

namespace engine {
class Image;
}

class ItemUnit;

class NextLevelGlow : public engine::Component {
 public:
  const ItemUnit* cell = nullptr;
  engine::Image* halo = nullptr;  // the glow, pulsing
  engine::Image* rim = nullptr;   // steady

  static constexpr float kPulseSeconds = 1.2F;

  [[nodiscard]] bool IsNext() const;
  void OnFrame() override;

 private:
  float phase_ = 0.0F;
};
