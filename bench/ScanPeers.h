#pragma once
// Two textbook pair searches to measure the availability scan against, on plain arrays:
// - rays: the straight line first, then one corner, then every empty cell on the four rays of
//   the first tile, each tried with a straight line or one corner to the second;
// - breadth-first: a search over (cell, heading) per equal pair, the number of straight
//   segments as the cost, at most three.
// Both link like the game's scan: through empty cells (the margin included) with at most two
// turns, two touching tiles only when some other path joins them. Both try the pairs in the
// scan's order (roots in row order, then the root's later cells of its face in row order).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace peers {

struct Board {
  int rows = 0;
  int cols = 0;
  std::vector<std::uint8_t> occupied;  // row by row
  std::vector<int> face;               // face of each occupied cell, faces 0..63

  [[nodiscard]] bool Inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
  [[nodiscard]] bool Occ(int r, int c) const {
    return occupied[static_cast<std::size_t>(r * cols + c)] != 0;
  }
  [[nodiscard]] bool Empty(int r, int c) const { return Inside(r, c) && !Occ(r, c); }
};

struct Pair {
  int r0 = 0;
  int c0 = 0;
  int r1 = 0;
  int c1 = 0;
  bool operator==(const Pair&) const = default;
};

// The scan's pair order over the equal pairs, with any link test.
class PairOrder {
 public:
  template <class Linked>
  std::optional<Pair> First(const Board& b, Linked&& linked) {
    head_.fill(-1);
    tail_.fill(-1);
    next_.assign(static_cast<std::size_t>(b.rows * b.cols), -1);
    for (int r = 1; r < b.rows - 1; ++r) {
      for (int c = 1; c < b.cols - 1; ++c) {
        if (!b.Occ(r, c)) {
          continue;
        }
        const int cell = r * b.cols + c;
        const auto f = static_cast<std::size_t>(b.face[static_cast<std::size_t>(cell)]);
        if (head_[f] < 0) {
          head_[f] = cell;
        } else {
          next_[static_cast<std::size_t>(tail_[f])] = cell;
        }
        tail_[f] = cell;
      }
    }
    for (int r = 1; r < b.rows - 1; ++r) {
      for (int c = 1; c < b.cols - 1; ++c) {
        if (!b.Occ(r, c)) {
          continue;
        }
        const auto f = static_cast<std::size_t>(b.face[static_cast<std::size_t>(r * b.cols + c)]);
        for (int cell = head_[f]; cell >= 0; cell = next_[static_cast<std::size_t>(cell)]) {
          const int k = cell / b.cols;
          const int l = cell % b.cols;
          if ((k > r || l > c) && linked(b, r, c, k, l)) {
            return Pair{r, c, k, l};
          }
        }
      }
    }
    return std::nullopt;
  }

 private:
  std::array<int, 64> head_{};
  std::array<int, 64> tail_{};
  std::vector<int> next_;
};

// Rays from the first tile.
class Rays {
 public:
  bool operator()(const Board& b, int r0, int c0, int r1, int c1) const {
    // Straight, with at least one empty cell between (touching is not a link by itself).
    if ((r0 == r1 || c0 == c1) && std::abs(r0 - r1) + std::abs(c0 - c1) > 1 &&
        Clear(b, r0, c0, r1, c1)) {
      return true;
    }
    if (r0 != r1 && c0 != c1 && OneCorner(b, r0, c0, r1, c1)) {
      return true;
    }
    constexpr int dr[4] = {-1, 1, 0, 0};
    constexpr int dc[4] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
      for (int r = r0 + dr[d], c = c0 + dc[d]; b.Empty(r, c); r += dr[d], c += dc[d]) {
        if (r == r1 || c == c1) {
          if (Clear(b, r, c, r1, c1)) {
            return true;
          }
        } else if (OneCorner(b, r, c, r1, c1)) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  // Every cell strictly between two cells of one row or column is empty.
  static bool Clear(const Board& b, int r0, int c0, int r1, int c1) {
    const int sr = r1 > r0 ? 1 : (r1 < r0 ? -1 : 0);
    const int sc = c1 > c0 ? 1 : (c1 < c0 ? -1 : 0);
    for (int r = r0 + sr, c = c0 + sc; r != r1 || c != c1; r += sr, c += sc) {
      if (b.Occ(r, c)) {
        return false;
      }
    }
    return true;
  }
  // Two segments through an empty corner, for cells in different rows and columns.
  static bool OneCorner(const Board& b, int r0, int c0, int r1, int c1) {
    return (!b.Occ(r0, c1) && Clear(b, r0, c0, r0, c1) && Clear(b, r0, c1, r1, c1)) ||
           (!b.Occ(r1, c0) && Clear(b, r0, c0, r1, c0) && Clear(b, r1, c0, r1, c1));
  }
};

// Breadth-first over (cell, heading), cost = straight segments, at most three.
class BreadthFirst {
 public:
  bool operator()(const Board& b, int r0, int c0, int r1, int c1) {
    constexpr int kMax = 3;
    constexpr int dr[4] = {-1, 1, 0, 0};
    constexpr int dc[4] = {0, 0, -1, 1};
    const auto states = static_cast<std::size_t>(b.rows * b.cols * 4);
    cost_.assign(states, static_cast<std::uint8_t>(kMax + 1));
    // A state's cost only falls, from 3 to 1, so it is queued at most three times; straight
    // steps go in front, turns at the back.
    queue_.resize(states * 7 + 16);
    std::size_t head = states * 3 + 8;
    std::size_t tail = head;
    auto at = [&](int r, int c, int d) -> std::uint8_t& {
      return cost_[static_cast<std::size_t>((r * b.cols + c) * 4 + d)];
    };
    for (int d = 0; d < 4; ++d) {
      const int r = r0 + dr[d];
      const int c = c0 + dc[d];
      if (b.Empty(r, c)) {
        at(r, c, d) = 1;
        queue_[tail++] = {r, c, d};
      }
    }
    while (head != tail) {
      const State s = queue_[head++];
      const int here = at(s.r, s.c, s.d);
      for (int d = 0; d < 4; ++d) {
        if ((d ^ 1) == s.d) {
          continue;
        }
        const int next = here + (d == s.d ? 0 : 1);
        if (next > kMax) {
          continue;
        }
        const int r = s.r + dr[d];
        const int c = s.c + dc[d];
        if (r == r1 && c == c1) {
          return true;
        }
        if (!b.Empty(r, c) || at(r, c, d) <= next) {
          continue;
        }
        at(r, c, d) = static_cast<std::uint8_t>(next);
        if (d == s.d) {
          queue_[--head] = {r, c, d};
        } else {
          queue_[tail++] = {r, c, d};
        }
      }
    }
    return false;
  }

 private:
  struct State {
    int r;
    int c;
    int d;
  };
  std::vector<std::uint8_t> cost_;
  std::vector<State> queue_;
};

}  // namespace peers
