/*
 * Sets the timer bar's x from the width of the camera's view and keeps its y and z.
 */
#include "screens/TimerBarPos.h"

#include "platform/core/Transform.h"
#include "platform/ui/Render.h"

void TimerBarPos::SetPos() {
  if (cam == nullptr) {
    return;
  }
  const engine::Point3 p = transform().position();
  // Size times aspect is half the view's width: with 5 and 1.6 that is 8, so the default moveIn
  // gives x = 0.5 - 8 = -7.5.
  transform().setPosition({moveIn - cam->orthographicSize * cam->aspect, p.y, p.z});
}
