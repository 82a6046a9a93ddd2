#pragma once
// The board entrance animations: seven patterns that bring freshly dealt tiles to their cells,
// taken in turn from level to level. Each pattern opens the input gate when it ends.
#include <vector>

#include "board/Grid.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

namespace engine {
class SceneObject;
}

class TypeWater : public engine::Component {
 public:
  // Copied from the level builder at every level start.
  Grid<engine::Point3> listPost;
  Grid<engine::SceneObject*> listTessel;
  int numberRow = 0;
  int numberCol = 0;

  // Copies the board, advances the stored pattern counter and starts the pattern it names.
  void AnimationTessel();
  // Puts every tile still flying in on its cell at once. The gate opens while the last tiles
  // are still on their way; the board calls this before it moves a tile (a press, a hint, a
  // reshuffle), or the flight would drag the tile back to the cell it was dealt to.
  void LandAll();

  engine::Routine Waiter0();
  engine::Routine Waiter1();
  engine::Routine Waiter2();
  engine::Routine Waiter3();
  engine::Routine Waiter4();
  engine::Routine Waiter5();
  engine::Routine Waiter6();

 private:
  void CopyBoard();
  // The tile of a cell, or nullptr when the copied board has none there.
  [[nodiscard]] engine::SceneObject* Tile(int r, int c) const;
  engine::Routine Pattern(int counter);
  // Every interior tile, row by row, column by column.
  template <class F>
  void ForEachTile(F&& f);
  void MoveHome(int r, int c, float duration);
  void GrowHome(int r, int c);

  struct Flight {
    engine::SceneObject* tile;
    engine::Point3 home;
    engine::RoutineHandle tween;
  };
  std::vector<Flight> flights_;
};
