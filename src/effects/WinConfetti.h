#pragma once
// As the win card lands, a shower of confetti and little stars bursts over it. A look only;
// the panel's stars, buttons and timing are its own.
#include <array>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class Image;
}

class WinConfetti : public engine::Component {
 public:
  static constexpr int kPieces = 40;
  std::array<engine::Image*, kPieces> pieces{};

  float delay = 0.0F;  // scene: from the panel showing to the card landing, seconds
  float fromY = 0.0F;  // scene: where the pieces are thrown from, canvas units above centre

  static constexpr float kSeconds = 3.0F;

  void OnEnabled() override;
  engine::Routine Shower();
};
