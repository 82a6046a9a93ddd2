/*
 * Toggles a star slot and the picture inside it; hiding the picture leaves the slot's own state
 * alone.
 */
#include "screens/StarLevelControl.h"

#include "platform/core/SceneObject.h"

void StarLevelControl::SetActiveObj(bool isActive) { gameObject().SetActive(isActive); }

void StarLevelControl::SetActive(bool isActive) {
  starObj->SetActive(isActive);
  if (isActive && !gameObject().activeSelf()) {
    gameObject().SetActive(true);
  }
}
