#pragma once
// The home background: shown on the home and level-select screens, hidden during play.
#include "platform/core/Component.h"

class BackGroundScript : public engine::Component {
 public:
  void Reset(bool isActive) { SetActive(isActive); }
  void SetActive(bool isActive);
};
