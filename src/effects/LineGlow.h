#pragma once
// The link line reads as energy for as long as it shows: each piece lights up white-hot and
// cools to the line's colour, a soft halo breathes around it and a spark of light runs along
// it. A look only; the line's placement and timing are the board's.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class LineGlow : public engine::Component {
 public:
  engine::MeshRenderer* core = nullptr;   // the piece itself
  engine::MeshRenderer* halo = nullptr;   // a soft band around it, on a child
  engine::MeshRenderer* spark = nullptr;  // the travelling light, on a child
  engine::Color lineColor{};
  float duration = 0.6F;  // how long the line shows

  static constexpr float kHaloWidth = 5.0F;  // in line thicknesses
  static constexpr float kSparkSize = 3.2F;  // in line thicknesses
  static constexpr float kSparkRuns = 2.0F;  // runs along the piece while it shows
  static constexpr float kHotShare = 0.35F;  // share of the time spent cooling down

  void OnEnabled() override;
  engine::Routine Glow();

 private:
  // Lays a child quad along the piece's long axis, `across` thicknesses wide, `along` long
  // (in piece lengths, or in thicknesses when `alongInThickness`), centred at `at` (-0.5..0.5).
  void Lay(engine::Transform& child, float along, bool alongInThickness, float across,
           float at) const;
};
