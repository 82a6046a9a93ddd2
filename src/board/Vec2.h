#pragma once
// The address of one board cell: row R, column C.
#include <string>

#include "platform/core/Math.h"

class Vec2 {
 public:
  int R = 0;
  int C = 0;
  // Row and column distance of the last FastDistance call.
  static int r;
  static int c;

  Vec2() = default;
  Vec2(int row, int column) : R(row), C(column) {}
  // y gives the row, x the column, each truncated toward zero.
  explicit Vec2(engine::Point2 vec) : R(static_cast<int>(vec.y)), C(static_cast<int>(vec.x)) {}

  // Stores the row and column distances in r and c and returns the larger.
  static int FastDistance(Vec2 v1, Vec2 v2);
  // "(R,C)".
  [[nodiscard]] std::string Print() const;

  bool operator==(const Vec2&) const = default;
};
