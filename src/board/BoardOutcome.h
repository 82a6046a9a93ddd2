#pragma once
// How the board reads the star rating and opens the win panel. The screens fill these in when
// they build the scene; left empty, a win is worth three stars and opens nothing.
#include <functional>

namespace engine {
class SceneObject;
}

struct BoardOutcome {
  // Stars earned now, 1 to 3 (the level timer's rating).
  std::function<int()> getStar;
  // Opens the win panel with that many stars.
  std::function<void(int)> gameWin;
  // Shows the two tiles of a pair that could not be removed; a look only.
  std::function<void(engine::SceneObject*, engine::SceneObject*)> failedPair;
};
