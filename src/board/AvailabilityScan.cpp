#include "board/AvailabilityScan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tiles/Tessel.h"

static_assert(std::endian::native == std::endian::little, "the row gather reads bytes in order");

namespace {

using Bits = std::uint32_t;

int HighestBit(Bits x) { return 31 - __builtin_clz(x); }

// The set bits of `x` right below bit p, down to the first clear one: the empty cells met
// walking from p toward index 0.
Bits RunBelow(Bits x, int p) {
  const Bits below = (Bits{1} << p) - 1;
  const Bits blocked = ~x & below;
  if (blocked == 0) {
    return below;
  }
  return below & ~((Bits{2} << HighestBit(blocked)) - 1);
}

// The set bits of `x` right above bit p, up to the first clear one (the bits past the grid are
// clear, so the walk always ends).
Bits RunAbove(Bits x, int p) {
  const Bits above = x >> (p + 1);
  const int length = __builtin_ctz(~above);
  return ((Bits{1} << length) - 1) << (p + 1);
}

// Eight bytes of 0 or 1 (little-endian, the first byte lowest) as eight bits, the first byte
// in bit 0.
Bits GatherBytes(std::uint64_t bytes) {
  return static_cast<Bits>((bytes * 0x0102040810204080ULL) >> 56);
}

// An 8 x 8 bit matrix, row i in byte i and column j in bit j, transposed.
std::uint64_t Transpose8(std::uint64_t x) {
  std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  x ^= t ^ (t << 28);
  return x;
}

// Both runs from p, without p: the cells a straight walk from p meets.
Bits RunsFrom(Bits x, int p) { return RunBelow(x, p) | RunAbove(x, p); }

}  // namespace

int AvailabilityScan::SlotOf(int face) {
  if (face >= 0 && face < kDirectFaces) {
    return face;
  }
  for (int i = 0; i < others_; ++i) {
    if (otherFace_[static_cast<std::size_t>(i)] == face) {
      return kDirectFaces + i;
    }
  }
  otherFace_[static_cast<std::size_t>(others_)] = face;
  return kDirectFaces + others_++;
}

void AvailabilityScan::Build(const Grid<bool>& map, const Grid<Tessel*>& tiles) {
  rows_ = map.rows();
  cols_ = map.cols();
  // A row of cells is at most 15 bytes of 0 or 1; two multiplies gather them into bits (the
  // bytes read past the row's end are masked off).
  const Bits inGrid = (Bits{1} << cols_) - 1;
  for (int r = 0; r < kMaxRows; ++r) {
    if (r >= rows_) {
      emptyRow_[static_cast<std::size_t>(r)] = 0;
      continue;
    }
    const unsigned char* bytes = map.RowBytes(r);
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, bytes, 8);
    std::memcpy(&high, bytes + 8, 8);
    const Bits occupied = GatherBytes(low) | (GatherBytes(high) << 8);
    emptyRow_[static_cast<std::size_t>(r)] = ~occupied & inGrid;
  }
  // The columns are the rows transposed, in blocks of 8 x 8.
  emptyCol_.fill(0);
  for (int r0 = 0; r0 < rows_; r0 += 8) {
    for (int c0 = 0; c0 < cols_; c0 += 8) {
      std::uint64_t block = 0;
      for (int i = 0; i < 8; ++i) {
        block |=
            static_cast<std::uint64_t>((emptyRow_[static_cast<std::size_t>(r0 + i)] >> c0) & 0xFFU)
            << (8 * i);
      }
      block = Transpose8(block);
      for (int j = 0; j < 8 && c0 + j < kMaxCols; ++j) {
        emptyCol_[static_cast<std::size_t>(c0 + j)] |= static_cast<Bits>((block >> (8 * j)) & 0xFFU)
                                                       << r0;
      }
    }
  }
  // Only open cells, occupied ones with an empty neighbour, can link at all: a boxed-in tile
  // reaches nothing, and the fast scan from it meets nothing. They are listed in row order, and
  // each is chained to the next open cell of its face.
  const Bits interior = ((Bits{1} << (cols_ - 1)) - 1) & ~Bits{1};
  open_ = 0;
  others_ = 0;
  for (int r = 1; r < rows_ - 1; ++r) {
    const Bits empty = emptyRow_[static_cast<std::size_t>(r)];
    const Bits openRow = ~empty & interior &
                         (emptyRow_[static_cast<std::size_t>(r) - 1] |
                          emptyRow_[static_cast<std::size_t>(r) + 1] | (empty << 1) | (empty >> 1));
    for (Bits cells = openRow; cells != 0; cells &= cells - 1) {
      const int c = __builtin_ctz(cells);
      openR_[static_cast<std::size_t>(open_)] = r;
      openC_[static_cast<std::size_t>(open_)] = c;
      openSlot_[static_cast<std::size_t>(open_)] = SlotOf(tiles(r, c)->index);
      ++open_;
    }
  }
  std::fill_n(firstOfSlot_.begin(), kDirectFaces + others_, kNone);
  for (int i = open_ - 1; i >= 0; --i) {
    int& first = firstOfSlot_[static_cast<std::size_t>(openSlot_[static_cast<std::size_t>(i)])];
    nextSame_[static_cast<std::size_t>(i)] = first;
    first = i;
  }
}

bool AvailabilityScan::Links(const Root& root, int r, int c) const {
  // Along the target's row: its empty runs there against the root's reach in that row.
  const Bits alongRow = RunsFrom(emptyRow_[static_cast<std::size_t>(r)], c);
  if (alongRow != 0) {
    Bits reach = 0;
    if ((root.vertical >> r) & 1U) {  // the row run through the root's column
      reach |= RunsFrom(emptyRow_[static_cast<std::size_t>(r)], root.c) | (Bits{1} << root.c);
    }
    if (r == root.r) {
      reach |= root.horizontal;
    } else {  // columns of the root's row runs whose column stays empty down (or up) to r
      const int step = r > root.r ? 1 : -1;
      Bits open = root.horizontal;
      for (int rr = root.r + step; open != 0; rr += step) {
        open &= emptyRow_[static_cast<std::size_t>(rr)];
        if (rr == r) {
          reach |= open;
          break;
        }
      }
    }
    if ((alongRow & reach) != 0) {
      return true;
    }
  }
  // The same along the target's column.
  const Bits alongCol = RunsFrom(emptyCol_[static_cast<std::size_t>(c)], r);
  if (alongCol == 0) {
    return false;
  }
  Bits reach = 0;
  if ((root.horizontal >> c) & 1U) {
    reach |= RunsFrom(emptyCol_[static_cast<std::size_t>(c)], root.r) | (Bits{1} << root.r);
  }
  if (c == root.c) {
    reach |= root.vertical;
  } else {
    const int step = c > root.c ? 1 : -1;
    Bits open = root.vertical;
    for (int cc = root.c + step; open != 0; cc += step) {
      open &= emptyCol_[static_cast<std::size_t>(cc)];
      if (cc == c) {
        reach |= open;
        break;
      }
    }
  }
  return (alongCol & reach) != 0;
}

bool AvailabilityScan::Find(const Grid<bool>& map, const Grid<Tessel*>& tiles, Vec2& first,
                            Vec2& second, int& roots) {
  Build(map, tiles);
  for (int i = 0; i < open_; ++i) {
    const int r = openR_[static_cast<std::size_t>(i)];
    const int c = openC_[static_cast<std::size_t>(i)];
    Root root;
    bool reached = false;
    for (int j = firstOfSlot_[static_cast<std::size_t>(openSlot_[static_cast<std::size_t>(i)])];
         j != kNone; j = nextSame_[static_cast<std::size_t>(j)]) {
      const int k = openR_[static_cast<std::size_t>(j)];
      const int l = openC_[static_cast<std::size_t>(j)];
      if (k <= r && l <= c) {
        continue;  // not a candidate of this root (the root itself included)
      }
      if (!reached) {
        root = Root{r, c, RunsFrom(emptyCol_[static_cast<std::size_t>(c)], r),
                    RunsFrom(emptyRow_[static_cast<std::size_t>(r)], c)};
        reached = true;
      }
      if (Links(root, k, l)) {
        first = Vec2(r, c);
        second = Vec2(k, l);
        roots = OccupiedUpTo(r, c);
        return true;
      }
    }
  }
  roots = OccupiedUpTo(rows_ - 2, cols_ - 2);
  return false;
}

// Occupied interior cells in row order up to (r, c), inclusive: the roots the scan has taken.
int AvailabilityScan::OccupiedUpTo(int r, int c) const {
  const Bits interior = ((Bits{1} << (cols_ - 1)) - 1) & ~Bits{1};
  int n = 0;
  for (int rr = 1; rr < r; ++rr) {
    n += __builtin_popcount(~emptyRow_[static_cast<std::size_t>(rr)] & interior);
  }
  return n + __builtin_popcount(~emptyRow_[static_cast<std::size_t>(r)] & interior &
                                ((Bits{2} << c) - 1));
}
