/*
 * Shows or hides the backdrop by switching its whole scene object.
 */
#include "screens/BackGroundScript.h"

#include "platform/core/SceneObject.h"

void BackGroundScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }
