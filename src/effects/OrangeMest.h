#pragma once
// One pair burst: nine pieces showing the ninths of a face fly apart, arc and shrink, then the
// burst returns to the pool.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/ui/Render.h"

class OrangeMest : public engine::Component {
 public:
  static constexpr int kPieces = 9;

  std::array<engine::Transform*, kPieces> listTrans{};
  std::array<engine::MeshRenderer*, kPieces> listRender{};
  // Set on the burst template.
  float unit = 0.0F;
  float duration = 0.0F;
  float speedRange = 0.0F;
  float JumpHeightMin = 0.0F;
  float jumpHeightMax = 0.0F;
  float JumpTimeMin = 0.0F;
  float JumpTimeMax = 0.0F;

  void Boom(engine::Point3 pos, const engine::Texture* tex);
  void Reset(const engine::Texture* tex);
  engine::Routine Jump(engine::Transform* box, int index);
  engine::Routine WaitReturn();
  void SetBoom();
  // Speed of the arc z(t) = (2H/T) t - (H/T^2) t^2.
  static float GetSpeedZ(float timeJumpCounter, float JumpHeight, float JumpTime);
};
