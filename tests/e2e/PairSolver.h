#pragma once
// A path finder of the tests' own, independent of the board controller's search: a
// breadth-first search over (cell, heading) that counts straight segments, at most three,
// through empty cells (the margin included).
#include <array>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "board/TypeAction.h"
#include "tiles/Tessel.h"

struct Cell {
  int r = 0;
  int c = 0;
  bool operator==(const Cell&) const = default;
};

// What the player sees of the board: a face per cell, -1 where the cell is empty.
struct BoardView {
  int rows = 0;
  int cols = 0;
  std::vector<int> faces;

  [[nodiscard]] int Face(int r, int c) const {
    return faces[static_cast<std::size_t>(r * cols + c)];
  }
  [[nodiscard]] bool Empty(int r, int c) const { return Face(r, c) < 0; }
  [[nodiscard]] bool Inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }

  // The live tiles of the board controller, each with its face.
  static BoardView Of(const TypeAction& board) {
    BoardView v;
    v.rows = board.row;
    v.cols = board.col;
    v.faces.assign(static_cast<std::size_t>(v.rows * v.cols), -1);
    for (int r = 0; r < v.rows; ++r) {
      for (int c = 0; c < v.cols; ++c) {
        const Tessel* t = (*board.listScipt)(r, c);
        if (t != nullptr && t->State != Tessel::state::die) {
          v.faces[static_cast<std::size_t>(r * v.cols + c)] = t->index;
        }
      }
    }
    return v;
  }
};

// Whether a and b can be joined by at most three straight segments through empty cells.
inline bool Linkable(const BoardView& v, Cell a, Cell b) {
  if (a == b) {
    return false;
  }
  static constexpr std::array<std::pair<int, int>, 4> kDir{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  // segs[cell][heading]: fewest segments that reach the cell moving along that heading.
  std::vector<std::array<int, 4>> segs(static_cast<std::size_t>(v.rows * v.cols), {99, 99, 99, 99});
  struct State {
    int r, c, d, s;
  };
  std::deque<State> open;
  for (int d = 0; d < 4; ++d) {
    open.push_back({a.r, a.c, d, 1});
  }
  while (!open.empty()) {
    const State st = open.front();
    open.pop_front();
    const int nr = st.r + kDir[static_cast<std::size_t>(st.d)].first;
    const int nc = st.c + kDir[static_cast<std::size_t>(st.d)].second;
    if (!v.Inside(nr, nc)) {
      continue;
    }
    if (nr == b.r && nc == b.c) {
      return true;
    }
    if (!v.Empty(nr, nc)) {
      continue;
    }
    auto& best = segs[static_cast<std::size_t>(nr * v.cols + nc)];
    for (int d = 0; d < 4; ++d) {
      const int s = st.s + (d == st.d ? 0 : 1);
      if (s > 3 || s >= best[static_cast<std::size_t>(d)]) {
        continue;
      }
      best[static_cast<std::size_t>(d)] = s;
      if (d == st.d) {
        open.push_front({nr, nc, d, s});
      } else {
        open.push_back({nr, nc, d, s});
      }
    }
  }
  return false;
}

// A removable pair, first found in row-major order.
inline std::optional<std::pair<Cell, Cell>> FindPair(const BoardView& v) {
  for (int i = 0; i < v.rows * v.cols; ++i) {
    const int f = v.faces[static_cast<std::size_t>(i)];
    if (f < 0) {
      continue;
    }
    for (int j = i + 1; j < v.rows * v.cols; ++j) {
      if (v.faces[static_cast<std::size_t>(j)] != f) {
        continue;
      }
      const Cell a{i / v.cols, i % v.cols};
      const Cell b{j / v.cols, j % v.cols};
      if (Linkable(v, a, b)) {
        return std::make_pair(a, b);
      }
    }
  }
  return std::nullopt;
}
