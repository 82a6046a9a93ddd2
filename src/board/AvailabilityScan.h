#pragma once
// The availability scan on bit rows: finds the same first linked equal pair, in the same scan
// order, as running the reach computation from every root and the fast scan from every later
// cell, without doing either.
//
// A root reaches, with at most one turn, the empty runs next to it in its row and column and the
// runs crossing those; the fast scan from a target meets a reached cell on one of its own four
// empty runs. Both come down to AND and OR of row and column bit masks, and only cells of the
// root's face are tried as targets.
#include <array>
#include <cstdint>

#include "board/Grid.h"
#include "board/Vec2.h"

class Tessel;

class AvailabilityScan {
 public:
  // Within these sizes (margins included) no run of the reach computation or of the fast scan
  // is cut short by its length limit, so runs end only at occupied cells and the grid's edge.
  static constexpr int kMaxRows = 16;
  static constexpr int kMaxCols = 15;
  [[nodiscard]] static bool Fits(int rows, int cols) {
    return rows >= 3 && cols >= 3 && rows <= kMaxRows && cols <= kMaxCols;
  }

  // The first root (row order) and the first later cell of its face (row order, k > i or
  // l > j) that the fast scan links to it; `roots` counts the occupied cells taken as roots.
  bool Find(const Grid<bool>& map, const Grid<Tessel*>& tiles, Vec2& first, Vec2& second,
            int& roots);

 private:
  using Bits = std::uint32_t;
  static constexpr int kCells = kMaxRows * kMaxCols;
  static constexpr int kDirectFaces = 64;
  static constexpr int kNone = -1;

  // A root and its straight runs: the rows of its column and the columns of its row that it
  // reaches without a turn. The cells it reaches with one turn are the runs crossing those.
  struct Root {
    int r = 0;
    int c = 0;
    Bits vertical = 0;
    Bits horizontal = 0;
  };

  void Build(const Grid<bool>& map, const Grid<Tessel*>& tiles);
  // Faces 0..63 are their own slot; any other face gets one of the slots after them.
  int SlotOf(int face);
  // The fast scan from (r, c) meets a cell the root reaches.
  [[nodiscard]] bool Links(const Root& root, int r, int c) const;
  [[nodiscard]] int OccupiedUpTo(int r, int c) const;

  int rows_ = 0;
  int cols_ = 0;
  std::array<Bits, kMaxRows> emptyRow_{};  // per row: columns of empty cells
  std::array<Bits, kMaxCols> emptyCol_{};  // per column: rows of empty cells
  // Open cells (occupied, with an empty neighbour) in row order, and per face slot the first
  // of them and the next of the same face.
  int open_ = 0;
  std::array<int, kCells> openR_{};
  std::array<int, kCells> openC_{};
  std::array<int, kCells> openSlot_{};
  std::array<int, kCells> nextSame_{};
  std::array<int, kDirectFaces + kCells> firstOfSlot_{};
  std::array<int, kCells> otherFace_{};
  int others_ = 0;
};
