/*
 * Applies the spent test to the button each frame; without a spentFace the normal look stays.
 */
#include "screens/SpentButtonLook.h"

#include "platform/ui/Ui.h"

void SpentButtonLook::OnFrame() {
  const bool spent = Spent() && spentFace != nullptr;
  if (face != nullptr) {
    face->sprite = spent ? spentFace : normalFace;
  }
  if (icon != nullptr) {
    icon->color.a = spent ? kSpentIconAlpha : 1.0F;
  }
}
