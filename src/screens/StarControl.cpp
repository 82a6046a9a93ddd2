/*
 * Shows a star by growing it from scale 0 to full size, or hides it at once.
 */
#include "screens/StarControl.h"

#include "effects/EffectControl.h"
#include "platform/core/SceneObject.h"

void StarControl::SetActive(bool isActive) {
  starObj->SetActive(isActive);
  if (isActive) {
    // Zeroed first, so a star shown again grows from nothing.
    starObj->transform().setLocalScale({0.0F, 0.0F, 0.0F});
    ScaleIn();
  }
}

void StarControl::ScaleIn() {
  StartCoroutine(EffectControl::Scale(starObj->transform(), {1.0F, 1.0F, 1.0F}, kGrowSeconds, {}));
}
