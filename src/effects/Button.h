#pragma once
// A scene-object button with the bounce only; its action does nothing.
#include "effects/OnClickButton.h"

class Button : public OnClickButton {
 public:
  void ClickedButton() override;
};
