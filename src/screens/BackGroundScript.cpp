#include "screens/BackGroundScript.h"

#include "platform/SceneObject.h"

void BackGroundScript::SetActive(bool isActive) { gameObject().SetActive(isActive); }
