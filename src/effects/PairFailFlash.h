#pragma once
// A pair that could not be removed flashes red twice over both tiles' faces. Overlays that
// follow the tiles as they move; the tiles themselves are left alone.
#include <array>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

class PairFailFlash : public engine::Component {
 public:
  // Two overlays shaped like a tile, hidden at rest.
  std::array<engine::SceneObject*, 2> flashes{};
  float duration = 0.4F;

  static constexpr int kPulses = 2;
  static constexpr float kPeakAlpha = 0.6F;

  void Show(engine::SceneObject* first, engine::SceneObject* second);
  [[nodiscard]] bool Showing() const;

 private:
  engine::Routine Flash(engine::SceneObject* overlay, const engine::SceneObject* tile);
  std::array<engine::RoutineHandle, 2> running_{};
};
