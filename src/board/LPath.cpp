/*
 * Stores a link as two to four points and drops the middle ones where it runs straight on, leaving
 * just the turns.
 */
#include "board/LPath.h"

LPath::LPath(Vec2 v0, Vec2 v1) : N(2), PATH{v0, v1, Vec2(), Vec2()}, length_(2) {}

LPath::LPath(Vec2 v0, Vec2 v1, Vec2 v2) : N(3), PATH{v0, v1, v2, Vec2()}, length_(3) { Trim(); }

LPath::LPath(Vec2 v0, Vec2 v1, Vec2 v2, Vec2 v3) : N(4), PATH{v0, v1, v2, v3}, length_(4) {
  Trim();
}

bool LPath::Straight(int a, int b, int c) const {
  const bool sameRow = PATH[a].R == PATH[b].R && PATH[b].R == PATH[c].R;
  const bool sameCol = PATH[a].C == PATH[b].C && PATH[b].C == PATH[c].C;
  return sameRow || sameCol;
}

void LPath::Trim() {
  for (;;) {
    if (N == 4 && Straight(1, 2, 3)) {
      Remove(2);
      continue;
    }
    if (N >= 3 && Straight(0, 1, 2)) {
      Remove(1);
      continue;
    }
    return;
  }
}

void LPath::Remove(int index) {
  if (index < 0 || index > 3) {
    return;
  }
  // Shifts up to length_, so the last point stays behind as a copy: removing index 1 from a, b, c,
  // d leaves a, c, d, d with N at 3.
  for (int i = index + 1; i < length_; ++i) {
    PATH[i - 1] = PATH[i];
  }
  --N;
}

std::string LPath::Print() const {
  std::string out = "lpath=";
  for (int i = 0; i < N; ++i) {
    out += PATH[i].Print();
  }
  return out;
}
