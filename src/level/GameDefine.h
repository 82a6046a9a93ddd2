#pragma once
// Constants shared by the board and the screens.
#include <string_view>

#include "platform/core/Math.h"

class GameDefine {
 public:
  // Where the win and lose panels wait above the screen, and where they slide to.
  static constexpr engine::Point2 posTop{0.0F, 1133.0F};
  static constexpr engine::Point2 posCenter{0.0F, 0.0F};
  // A tile's face size (its first two axes) and thickness (its third axis, turned up).
  static constexpr float tesselNormalScale = 0.48F;
  static constexpr float tesselYScale = 0.15F;
  // The game's social page.
  static constexpr std::string_view pageID = "tessit.game";
  static constexpr std::string_view pageName = "Tessit";

  static constexpr int firstLevel = 1;
  static constexpr int lastLevel = 100;
  // The level a stored level number plays as: the deal, the timer and the labels only know
  // levels 1 to 100, while the store keeps whatever it holds.
  static constexpr int PlayLevel(int stored) {
    return stored < firstLevel ? firstLevel : (stored > lastLevel ? lastLevel : stored);
  }
};
