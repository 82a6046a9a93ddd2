/*
 * Measures two cells by the larger of their row and column gaps: (1,2) and (4,3) leave r = 3 and c
 * = 1 and return 3. The next call overwrites both gaps.
 */
#include "board/Vec2.h"

#include <cstdlib>

int Vec2::r = 0;
int Vec2::c = 0;

int Vec2::FastDistance(Vec2 v1, Vec2 v2) {
  r = std::abs(v1.R - v2.R);
  c = std::abs(v1.C - v2.C);
  return r > c ? r : c;
}

std::string Vec2::Print() const { return "(" + std::to_string(R) + "," + std::to_string(C) + ")"; }
