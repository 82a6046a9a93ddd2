/*
 * AnimationTessel takes a fresh copy of the board, stops whatever the previous call started and
 * runs one pattern as a coroutine. A pattern first puts the tiles in a starting pose, then
 * releases them cell by cell or line by line with short waits between, and finally sets
 * MainState::allowButton. Moving tiles are recorded in flights_ so that LandAll can finish them
 * early. Tiles that grow or pop into place are not recorded, since they already sit on their
 * cells.
 */
#include "effects/TypeWater.h"

#include "effects/EffectControl.h"
#include "level/CuberCreater.h"
#include "level/GameDefine.h"
#include "platform/core/SceneObject.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "services/Settings.h"

using engine::Point3;
using engine::Routine;
using engine::WaitSeconds;

namespace {
constexpr int kPatterns = 7;
constexpr Point3 kTileScale{GameDefine::tesselNormalScale, GameDefine::tesselNormalScale,
                            GameDefine::tesselYScale};
}  // namespace

void TypeWater::CopyBoard() {
  const MainObjControl* registry = MainObjControl::main;
  // Without a builder the previous copy stays in place.
  if (registry == nullptr || registry->cubeCreater == nullptr) {
    return;
  }
  const CuberCreater& builder = *registry->cubeCreater;
  listPost = builder.listPost;
  listTessel = builder.listTessel;
  numberRow = builder.numberRow;
  numberCol = builder.numberCol;
}

void TypeWater::AnimationTessel() {
  CopyBoard();
  // A pattern cut short by a restart must not open the gate or move tiles of the new deal.
  StopAllCoroutines();
  // The handles belong to tweens just stopped and to homes of the previous deal.
  flights_.clear();
  const int a = Settings::GetTypeMove();
  // Pattern numbers run from 0 to 6. A stored 6 plays Waiter6 and stores 7; the next start finds
  // 7, plays Waiter6 and stores 0, so the one after plays Waiter0.
  if (a >= kPatterns) {
    Settings::SetTypeMove(0);
    StartCoroutine(Waiter6());
    return;
  }
  // Saved before the pattern runs, so one that is cut short still counts as played.
  Settings::SetTypeMove(a + 1);
  StartCoroutine(Pattern(a));
}

Routine TypeWater::Pattern(int counter) {
  switch (counter) {
    case 0:
      return Waiter0();
    case 1:
      return Waiter1();
    case 2:
      return Waiter2();
    case 3:
      return Waiter3();
    case 4:
      return Waiter4();
    case 5:
      return Waiter5();
    default:
      return Waiter6();
  }
}

engine::SceneObject* TypeWater::Tile(int r, int c) const {
  // Both grids must hold the cell, because callers read listPost(r, c) as soon as they get a tile.
  return listTessel.Inside(r, c) && listPost.Inside(r, c) ? listTessel(r, c) : nullptr;
}

template <class F>
void TypeWater::ForEachTile(F&& f) {
  // The outermost rows and columns are a border without tiles: with numberRow 10 the loop covers
  // rows 1 to 8.
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      if (engine::SceneObject* tile = Tile(r, c)) {
        f(r, c, tile->transform());
      }
    }
  }
}

void TypeWater::MoveHome(int r, int c, float duration) {
  if (engine::SceneObject* tile = Tile(r, c)) {
    const engine::RoutineHandle tween =
        StartCoroutine(EffectControl::MoveLocal(*tile, listPost(r, c), duration, {}));
    // The home is stored with the handle so LandAll need not look the cell up again.
    flights_.push_back({tile, listPost(r, c), tween});
  }
}

void TypeWater::LandAll() {
  for (const Flight& f : flights_) {
    // A flight that has ended is left alone, since its tile may have been moved elsewhere since
    // and must not be pulled back.
    if (IsRunning(f.tween)) {
      // Stopped before the tile is placed, or the tween could write over the home position.
      StopCoroutine(f.tween);
      f.tile->transform().setLocalPosition(f.home);
    }
  }
  flights_.clear();
}

void TypeWater::GrowHome(int r, int c) {
  if (engine::SceneObject* tile = Tile(r, c)) {
    StartCoroutine(EffectControl::Scale(tile->transform(), kTileScale, 0.9F, {}));
  }
}

// Fans the tiles out from the board's centre, row by row.
Routine TypeWater::Waiter0() {
  ForEachTile([](int, int, engine::Transform& t) { t.setLocalPosition({0.0F, 0.0F, 0.0F}); });
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      MoveHome(r, c, 0.2F);
    }
    co_await WaitSeconds{0.05F};
  }
  // The last row set off only 0.05 seconds ago on a 0.2 second flight, so it still has about 0.15
  // seconds to go.
  MainState::allowButton = true;
}

// Pops the tiles into place one per frame.
Routine TypeWater::Waiter1() {
  ForEachTile([](int, int, engine::Transform& t) {
    t.setLocalPosition({-100.0F, -100.0F, -100.0F});
  });
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      if (engine::SceneObject* tile = Tile(r, c)) {
        tile->transform().setLocalPosition(listPost(r, c));
      }
      // Empty cells wait too, so the length of the pattern follows the grid size and not the
      // number of tiles.
      co_await WaitSeconds{0.002F};
    }
  }
  MainState::allowButton = true;
}

// Slides the board in along x, column by column.
Routine TypeWater::Waiter2() {
  ForEachTile([this](int r, int c, engine::Transform& t) {
    const Point3 home = listPost(r, c);
    // Only x differs from home, so the tiles travel straight along that axis; adding the row
    // number keeps the rows apart on the way in.
    t.setLocalPosition({static_cast<float>(r) + 30.0F, home.y, home.z});
  });
  for (int c = 1; c <= numberCol - 2; ++c) {
    for (int r = 1; r <= numberRow - 2; ++r) {
      MoveHome(r, c, 0.4F);
    }
    co_await WaitSeconds{0.13F};
  }
  MainState::allowButton = true;
}

// Flies the tiles one per frame from a single point.
Routine TypeWater::Waiter3() {
  ForEachTile([](int, int, engine::Transform& t) { t.setLocalPosition({-10.0F, 0.0F, -10.0F}); });
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      MoveHome(r, c, 0.3F);
      co_await WaitSeconds{0.008F};
    }
  }
  MainState::allowButton = true;
}

// Grows the tiles in place along a snake path by rows.
Routine TypeWater::Waiter4() {
  ForEachTile([this](int r, int c, engine::Transform& t) {
    // The tiles are on their cells from the start and hidden by zero scale, so only the scale has
    // to be animated.
    t.setLocalScale({0.0F, 0.0F, 0.0F});
    t.setLocalPosition(listPost(r, c));
  });
  const int rows = numberRow - 2;
  const int cols = numberCol - 2;
  for (int r = 1; r <= rows; ++r) {
    const bool odd = r % 2 == 1;
    for (int i = 1; i <= cols; ++i) {
      // Odd rows run backwards: with 4 columns, row 1 visits 4, 3, 2, 1 and row 2 visits 1, 2, 3,
      // 4, so the path continues at the end where it left off.
      GrowHome(r, odd ? cols + 1 - i : i);
      co_await WaitSeconds{0.008F};
    }
  }
  // The last tile has just begun its 0.9 second growth, so scaling goes on after the gate opens.
  MainState::allowButton = true;
}

// Grows the tiles in place along a snake path by columns.
Routine TypeWater::Waiter5() {
  ForEachTile([this](int r, int c, engine::Transform& t) {
    t.setLocalScale({0.0F, 0.0F, 0.0F});
    t.setLocalPosition(listPost(r, c));
  });
  const int rows = numberRow - 2;
  const int cols = numberCol - 2;
  for (int c = 1; c <= cols; ++c) {
    const bool odd = c % 2 == 1;
    for (int i = 1; i <= rows; ++i) {
      // Same turn by column: with 3 rows, column 1 visits 3, 2, 1 and column 2 visits 1, 2, 3.
      GrowHome(odd ? rows + 1 - i : i, c);
      co_await WaitSeconds{0.008F};
    }
  }
  MainState::allowButton = true;
}

// Spreads each row out along z from one point per row.
Routine TypeWater::Waiter6() {
  ForEachTile([this](int r, int c, engine::Transform& t) {
    const Point3 home = listPost(r, c);
    // A whole row shares one starting z while x and y are already home, so its tiles fan out along
    // z alone.
    t.setLocalPosition({home.x, home.y, static_cast<float>(r) + 25.0F});
  });
  for (int r = 1; r <= numberRow - 2; ++r) {
    for (int c = 1; c <= numberCol - 2; ++c) {
      MoveHome(r, c, 0.6F);
    }
    // Much shorter than the 0.6 second flight, so about six rows are in the air at once.
    co_await WaitSeconds{0.1F};
  }
  MainState::allowButton = true;
}
