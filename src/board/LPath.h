#pragma once
// A link between two tiles: two to four cells, first tile first, consecutive cells sharing a
// row or a column.
#include <array>
#include <string>

#include "board/Vec2.h"

class LPath {
 public:
  // Points in use, 2 to 4.
  int N = 0;
  // The points; only the first Length() exist, only the first N mean something.
  std::array<Vec2, 4> PATH{};

  LPath(Vec2 v0, Vec2 v1);
  LPath(Vec2 v0, Vec2 v1, Vec2 v2);
  LPath(Vec2 v0, Vec2 v1, Vec2 v2, Vec2 v3);

  // Drops the points at which the link does not turn.
  void Trim();
  // Moves every existing point after `index` one place toward the front; index 0 to 3 only.
  void Remove(int index);
  // "lpath=" and the points in use.
  [[nodiscard]] std::string Print() const;
  // Size of PATH as built; removals do not shrink it.
  [[nodiscard]] int Length() const { return length_; }

 private:
  [[nodiscard]] bool Straight(int a, int b, int c) const;
  int length_ = 0;
};
