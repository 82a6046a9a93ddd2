/*
 * Places the camera once, at creation, from its own height and pitch.
 */
#include "effects/CameraPos.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

void CameraPos::OnCreated() {
  engine::Transform& tr = transform();
  const float h = tr.position().y;
  const float p = tr.rotation().ToEuler().x;
  // At height 10 and pitch 45 the setback is 10 * tan(45) = 10.
  tr.setPosition({-moveX, h, moveZ - h * std::tan((90.0F - p) * engine::kDegToRad)});
}
