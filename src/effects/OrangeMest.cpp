/*
 * Boom places the burst and Reset lays its pieces out as a 3 by 3 grid, all with the same texture.
 * Reset then starts one Jump coroutine per piece and a single WaitReturn, which run side by side
 * without signalling each other. The return is purely timed, so it has to outlast the jumps.
 */
#include "effects/OrangeMest.h"

#include "effects/BoomControl.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/routines/Tween.h"
#include "screens/MainObjControl.h"

namespace {
constexpr float kDepthJitter = 0.02F;
// Above 1 so the burst goes back after its pieces have finished: a duration of 0.5 returns it at
// about 0.6 seconds.
constexpr float kReturnFactor = 1.2F;
}  // namespace

void OrangeMest::Boom(engine::Point3 pos, const engine::Texture* tex) {
  transform().setPosition(pos);
  Reset(tex);
}

void OrangeMest::Reset(const engine::Texture* tex) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Row by row from the bottom left: i = 2, j = 0 gives piece 6 at (-unit, unit).
      const int k = 3 * i + j;
      engine::Transform* piece = listTrans[k];
      if (piece == nullptr) {
        continue;
      }
      const float z = engine::random().Range(-kDepthJitter, kDepthJitter);
      piece->setLocalPosition(
          {static_cast<float>(j - 1) * unit, static_cast<float>(i - 1) * unit, z});
      piece->setLocalScale({1.0F, 1.0F, 1.0F});
      if (listRender[k] != nullptr) {
        listRender[k]->material().SetTexture("_MainTex", tex);
      }
      StartCoroutine(Jump(piece, k));
    }
  }
  StartCoroutine(WaitReturn());
}

float OrangeMest::GetSpeedZ(float timeJumpCounter, float JumpHeight, float JumpTime) {
  if (JumpTime <= 0.0F) {
    return 0.0F;
  }
  // Derivative of the arc, so the speed falls linearly and turns negative after JumpTime. With
  // height 2 and time 0.5 it is 8 at the start, 0 at 0.5 and -8 at 1.
  return 2.0F * JumpHeight / JumpTime -
         (2.0F * JumpHeight / (JumpTime * JumpTime)) * timeJumpCounter;
}

engine::Routine OrangeMest::Jump(engine::Transform* box, int /*index*/) {
  const float speedX = engine::random().Range(-speedRange, speedRange);
  const float JumpHeight = engine::random().Range(JumpHeightMin, jumpHeightMax);
  const float JumpTime = engine::random().Range(JumpTimeMin, JumpTimeMax);
  // Thrown sideways and up, falling back under gravity while it shrinks away.
  co_await engine::Tween(
      {duration, engine::TweenClock::Scaled, engine::TweenOrder::AdvanceThenWrite,
       engine::TweenEnd::Before},
      [&](float t, float timeJumpCounter) {
        // Translate adds to the current position, so the arc builds up frame by frame from the
        // grid place set in Reset. The values captured by reference live in this coroutine's
        // frame, which stays suspended until the tween ends.
        const float dt = engine::time().deltaTime();
        box->Translate({speedX * dt, 0.0F, dt * GetSpeedZ(timeJumpCounter, JumpHeight, JumpTime)});
        box->setLocalScale(engine::lerp(engine::Point3{1.0F, 1.0F, 1.0F}, engine::Point3{}, t));
      });
}

engine::Routine OrangeMest::WaitReturn() {
  co_await engine::WaitSeconds{duration * kReturnFactor};
  SetBoom();
}

void OrangeMest::SetBoom() {
  if (MainObjControl::main != nullptr && MainObjControl::main->boomControl != nullptr) {
    MainObjControl::main->boomControl->SetBoom(&gameObject());
  }
}
