#pragma once
// The reward of a burst: a bright flash where the tile stood and a ring of sparkles flying
// out with the pieces. A look only; the burst's pieces and timing are its own.
#include <array>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class MeshRenderer;
}

class BurstSparkle : public engine::Component {
 public:
  static constexpr int kSparkles = 6;
  engine::MeshRenderer* flash = nullptr;
  std::array<engine::MeshRenderer*, kSparkles> sparkles{};

  static constexpr float kFlashSeconds = 0.18F;
  static constexpr float kSparkleSeconds = 0.45F;

  void OnEnabled() override;
  engine::Routine Shine();

 private:
  int bursts_ = 0;  // turns each burst's ring a little, without touching the game's random
};
