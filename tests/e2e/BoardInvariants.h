#pragma once
// The board's invariants, checked after every frame by the long end-to-end runs.
#include <gtest/gtest.h>

#include <map>

#include "board/TypeAction.h"
#include "tiles/Tessel.h"

// What must hold of the board whatever the player does, while a level is on the screen (a
// return home resets the controller but deals nothing until the next level).
inline void CheckBoard(const TypeAction& b, bool dealt) {
  ASSERT_NE(b.listScipt, nullptr);
  int live = 0;
  std::map<int, int> faces;
  for (int r = 0; r < b.row; ++r) {
    for (int c = 0; c < b.col; ++c) {
      const bool margin = r == 0 || c == 0 || r == b.row - 1 || c == b.col - 1;
      if (margin) {
        ASSERT_FALSE(b.map(r, c)) << r << "," << c;
        continue;
      }
      const Tessel* t = (*b.listScipt)(r, c);
      ASSERT_NE(t, nullptr);
      if (!dealt) {
        continue;
      }
      const bool alive = t->State != Tessel::state::die;
      ASSERT_EQ(b.map(r, c), alive) << r << "," << c;
      if (alive) {
        ASSERT_EQ(t->GetValue(), Vec2(r, c)) << r << "," << c;  // a live tile knows its cell
        ++live;
        ++faces[t->index];
      }
    }
  }
  if (!dealt) {
    return;
  }
  ASSERT_EQ(live % 2, 0);
  for (const auto& [face, n] : faces) {
    ASSERT_EQ(n % 2, 0) << "face " << face;
  }
  ASSERT_LE(live + 2 * b.number, 2 * b.winValue);
  if (b.pos1) {
    ASSERT_TRUE(b.map(b.pos1->R, b.pos1->C));
  }
}
