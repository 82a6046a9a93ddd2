#pragma once
// An independent link finder for the tests: breadth-first search over (cell, heading) with the
// number of straight segments as the cost, inside the grid, through empty cells only.
#include <array>
#include <deque>
#include <vector>

#include "board/Grid.h"
#include "board/Vec2.h"

// Fewest segments of a link from a to b, or 0 when none has at most three. With
// allowTouch false, the single step from a straight onto b does not count as a link.
inline int FewestSegments(const Grid<bool>& occupied, Vec2 a, Vec2 b, bool allowTouch = true) {
  constexpr int kMax = 3;
  constexpr std::array<int, 4> dr{-1, 1, 0, 0};
  constexpr std::array<int, 4> dc{0, 0, -1, 1};
  const int rows = occupied.rows();
  const int cols = occupied.cols();
  struct State {
    int r;
    int c;
    int d;
  };
  std::vector<int> cost(static_cast<std::size_t>(rows * cols * 4), kMax + 1);
  auto at = [&](int r, int c, int d) -> int& {
    return cost[static_cast<std::size_t>((r * cols + c) * 4 + d)];
  };
  std::deque<State> open;
  int best = kMax + 1;
  for (int d = 0; d < 4; ++d) {
    const int r = a.R + dr[d];
    const int c = a.C + dc[d];
    if (r == b.R && c == b.C) {
      if (allowTouch) {
        return 1;
      }
      continue;
    }
    if (occupied.Inside(r, c) && !occupied(r, c)) {
      at(r, c, d) = 1;
      open.push_back({r, c, d});
    }
  }
  while (!open.empty()) {
    const State s = open.front();
    open.pop_front();
    const int here = at(s.r, s.c, s.d);
    for (int d = 0; d < 4; ++d) {
      if ((d ^ 1) == s.d) {
        continue;  // no turning back along the same line
      }
      const int next = here + (d == s.d ? 0 : 1);
      if (next > kMax) {
        continue;
      }
      const int r = s.r + dr[d];
      const int c = s.c + dc[d];
      if (r == b.R && c == b.C) {
        best = next < best ? next : best;
        continue;
      }
      if (!occupied.Inside(r, c) || occupied(r, c) || at(r, c, d) <= next) {
        continue;
      }
      at(r, c, d) = next;
      if (d == s.d) {
        open.push_front({r, c, d});
      } else {
        open.push_back({r, c, d});
      }
    }
  }
  return best <= kMax ? best : 0;
}
