/*
 * Turns by speed times frame time, so the rate does not depend on frame rate; with positive speed,
 * rotateRight 1 gives negative angles.
 */
#include "effects/RotateY.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"

void RotateY::OnEnabled() {
  if (randomDirect) {
    rotateRight = engine::random().Value() > 0.5F ? -1 : 1;
  }
}

void RotateY::OnFrame() {
  const float step = engine::time().deltaTime() * speed * static_cast<float>(rotateRight);
  transform().RotateLocal({0.0F, 1.0F, 0.0F}, -step);
}
