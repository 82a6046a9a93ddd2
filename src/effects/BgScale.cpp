/*
 * Sizes the background once, on the first frame, so later changes to the camera are not followed.
 */
#include "effects/BgScale.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Render.h"

void BgScale::OnFirstFrame() {
  const engine::Camera* cam = camera != nullptr ? camera : scene().mainCamera();
  if (cam == nullptr) {
    return;
  }
  // This is half the view height, hence the doubling: size 5 at aspect 0.5 gives 5 wide by 10
  // high.
  const float size = cam->orthographicSize;
  transform().setLocalScale({2.0F * size * cam->aspect, 2.0F * size, 1.0F});
}
