/*
 * Compares the board's link search and its scan for a playable pair with slower, independent
 * answers on grids without a scene. SearchBoard holds only the occupied map and serves the pair
 * tests; FaceBoard adds tiles with faces for CheckIsAvailable. Random boards are checked against
 * FewestSegments or against a scan built from the marking routines, while hand-made boards pin
 * exact paths, run limits and corner cases. Sizes include a margin of one cell on each side, which
 * stays empty so that links can run round the outside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/PathOracle.h"
#include "board/TypeAction.h"
#include "tiles/Tessel.h"

namespace {

// A board controller without a scene: grids only.
struct SearchBoard {
  // The size is set first because the map has to exist before any cell is written.
  SearchBoard(int rows, int cols) { board.SetBoardSize(rows, cols, 1.0F); }

  // Fills the inner cells only. An occupied margin would block the links that run round the edge.
  void Fill() {
    for (int r = 1; r < board.row - 1; ++r) {
      for (int c = 1; c < board.col - 1; ++c) {
        board.map(r, c) = true;
      }
    }
  }
  void Empty(std::initializer_list<Vec2> cells) {
    for (const Vec2& v : cells) {
      board.map(v.R, v.C) = false;
    }
  }
  // The pair test after two presses: the first tile is the root.
  std::optional<LPath> PairTest(Vec2 first, Vec2 second) {
    board.pos1 = first;
    board.pos2 = second;
    return board.CheckpairOnly(first, second);
  }

  TypeAction board;
};

// Empty string when `path` is a link from a to b through empty cells with at most two turns.
std::string BadLink(const GamePlaying& b, const LPath& path, Vec2 a, Vec2 z) {
  // Two points make a straight link, three make one turn and four make two turns.
  if (path.N < 2 || path.N > 4) {
    return "point count " + std::to_string(path.N);
  }
  if (!(path.PATH[0] == a) || !(path.PATH[path.N - 1] == z)) {
    return "wrong ends " + path.Print();
  }
  for (int i = 0; i + 1 < path.N; ++i) {
    const Vec2 p = path.PATH[i];
    const Vec2 q = path.PATH[i + 1];
    if (p.R != q.R && p.C != q.C) {
      return "diagonal segment " + path.Print();
    }
    const int sr = q.R > p.R ? 1 : (q.R < p.R ? -1 : 0);
    const int sc = q.C > p.C ? 1 : (q.C < p.C ? -1 : 0);
    // Visits the cells strictly between two points: from (1,2) to (1,5) the step is (0,1) and the
    // cells are (1,3) and (1,4). Diagonals are turned away above because these steps follow a
    // single row or column. Neighbouring points give no cell to visit.
    for (Vec2 v(p.R + sr, p.C + sc); !(v == q); v = Vec2(v.R + sr, v.C + sc)) {
      if (!b.Inside(v.R, v.C) || b.map(v.R, v.C)) {
        return "runs through " + v.Print() + " " + path.Print();
      }
    }
    // Only inner points are tested, as the two ends are tiles and therefore occupied.
    if (i + 1 < path.N - 1 && b.map(q.R, q.C)) {
      return "turns on an occupied cell " + path.Print();
    }
  }
  return {};
}

}  // namespace

TEST(ConnectionSearch, PairTestAgreesWithAnIndependentPathFinderOnRandomBoards) {
  // The fixed seed repeats the same run with a given standard library. The distributions may yield
  // other numbers elsewhere, so the totals at the end are lower bounds and not exact counts.
  std::mt19937 rng(20240611);
  int linked = 0;
  int unlinked = 0;
  for (int boardNo = 0; boardNo < 3000; ++boardNo) {
    // At most 16 x 15, which keeps links within the run limits pinned further down. On larger
    // boards FewestSegments may find a link that the search does not reach.
    const int rows = std::uniform_int_distribution<int>(4, 16)(rng);
    const int cols = std::uniform_int_distribution<int>(4, 15)(rng);
    const double density = std::uniform_real_distribution<double>(0.15, 0.95)(rng);
    SearchBoard s(rows, cols);
    std::bernoulli_distribution filled(density);
    for (int r = 1; r < rows - 1; ++r) {
      for (int c = 1; c < cols - 1; ++c) {
        s.board.map(r, c) = filled(rng);
      }
    }
    std::uniform_int_distribution<int> pickR(1, rows - 2);
    std::uniform_int_distribution<int> pickC(1, cols - 2);
    for (int pairNo = 0; pairNo < 8; ++pairNo) {
      const Vec2 a(pickR(rng), pickC(rng));
      const Vec2 z(pickR(rng), pickC(rng));
      if (a == z) {
        continue;
      }
      // Both ends must hold tiles. They stay occupied for the later pairs on this board, so it
      // fills up a little as the pairs go on.
      s.board.map(a.R, a.C) = true;
      s.board.map(z.R, z.C) = true;
      // The result is 0 when no link with at most two turns exists, otherwise the number of
      // straight segments, which is one less than the number of points in the path.
      const int expected = FewestSegments(s.board.map, a, z);
      const std::optional<LPath> path = s.PairTest(a, z);
      SCOPED_TRACE("board " + std::to_string(boardNo) + " " + std::to_string(rows) + "x" +
                   std::to_string(cols) + " from " + a.Print() + " to " + z.Print());
      ASSERT_EQ(path.has_value(), expected > 0);
      if (!path) {
        ++unlinked;
        continue;
      }
      ++linked;
      ASSERT_EQ(BadLink(s.board, *path, a, z), "");
      // A straight link, or one turn for cells in different lines, is always preferred.
      if (expected == 1) {
        EXPECT_EQ(path->N, 2) << path->Print();
      }
      // A link of three segments gets no length check here, since BadLink has already capped it at
      // four points.
      if (expected == 2 && a.R != z.R && a.C != z.C) {
        EXPECT_EQ(path->N, 3) << path->Print();
      }
    }
  }
  // Both outcomes were exercised in quantity.
  EXPECT_GT(linked, 4000);
  EXPECT_GT(unlinked, 4000);
}

// The empty cells are holes in a full board. The meeting cell is compared with POS_SAVE_MIDDLE,
// and only where a link is expected.
struct WorkedExample {
  const char* name;
  Vec2 first;
  Vec2 second;
  std::vector<Vec2> empty;
  const char* path;  // nullptr: no link
  Vec2 meeting;
};

TEST(ConnectionSearch, WorkedExamplesOnAnOtherwiseFullBoard) {
  // In the one-turn case row 3 also offers (2,2)(3,2)(3,5)(4,5), but the shorter path through
  // (2,5) must win. In the case after it the way round the outside would be
  // (1,3)(0,3)(0,13)(5,13)(5,12), which has three turns, so there is no link.
  const std::vector<WorkedExample> cases = {
      {"touching in a row", {4, 5}, {4, 6}, {}, "lpath=(4,5)(4,6)", {4, 5}},
      {"touching in a column", {4, 5}, {5, 5}, {}, "lpath=(4,5)(5,5)", {4, 5}},
      {"gap in a row", {3, 2}, {3, 6}, {{3, 3}, {3, 4}, {3, 5}}, "lpath=(3,2)(3,6)", {3, 5}},
      {"U through margin row 0", {1, 2}, {1, 5}, {}, "lpath=(1,2)(0,2)(0,5)(1,5)", {0, 5}},
      {"one turn beats an earlier two-turn cell",
       {2, 2},
       {4, 5},
       {{2, 3}, {2, 4}, {2, 5}, {3, 5}, {3, 2}, {3, 3}, {3, 4}},
       "lpath=(2,2)(2,5)(4,5)",
       {2, 5}},
      {"a third turn is never taken", {1, 3}, {5, 12}, {}, nullptr, {}},
      {"opposite corners need four segments", {1, 1}, {8, 12}, {}, nullptr, {}},
  };
  for (const WorkedExample& t : cases) {
    SCOPED_TRACE(t.name);
    SearchBoard s(10, 14);
    s.Fill();
    for (const Vec2& v : t.empty) {
      s.board.map(v.R, v.C) = false;
    }
    const std::optional<LPath> path = s.PairTest(t.first, t.second);
    // The meeting cell is left unchecked without a link, because a failed search does not write a
    // new one.
    if (t.path == nullptr) {
      EXPECT_FALSE(path.has_value());
      continue;
    }
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->Print(), t.path);
    EXPECT_EQ(s.board.POS_SAVE_MIDDLE, t.meeting);
  }
}

TEST(ConnectionSearch, SecondRunsStopAfterFourteenCellsAlongARowAndFifteenAlongAColumn) {
  // Beyond the 16 x 15 board the scene may use, a U through the margin needs a longer run.
  {
    SearchBoard wide(5, 20);
    wide.Fill();
    EXPECT_TRUE(wide.PairTest({1, 1}, {1, 15}).has_value());  // 14 cells along row 0
    EXPECT_FALSE(wide.PairTest({1, 1}, {1, 16}).has_value());
    // The link does exist, up to row 0, along it and down again, so the refusal above comes from
    // the length of the run: 15 cells where 14 is the limit.
    EXPECT_EQ(FewestSegments(wide.board.map, {1, 1}, {1, 16}), 3);
  }
  {
    SearchBoard tall(21, 5);
    tall.Fill();
    EXPECT_TRUE(tall.PairTest({1, 1}, {16, 1}).has_value());  // 15 cells along column 0
    // One row further makes 16 cells along column 0, one more than the search follows.
    EXPECT_FALSE(tall.PairTest({1, 1}, {17, 1}).has_value());
  }
}

// POS_SAVE_MIDDLE therefore describes the last successful search. It has to be read only after a
// search that found a link.
TEST(ConnectionSearch, FailedSearchKeepsTheLastMeetingCell) {
  SearchBoard s(10, 14);
  s.Fill();
  ASSERT_TRUE(s.PairTest({1, 2}, {1, 5}).has_value());
  EXPECT_FALSE(s.PairTest({4, 4}, {6, 6}).has_value());
  EXPECT_EQ(s.board.POS_SAVE_MIDDLE, Vec2(0, 5));
}

// ------------------------------------------------------------ availability scan

namespace {

// Board controller with tile components (faces only) and no scene.
struct FaceBoard : SearchBoard {
  // Faces start out all different: on a 10 x 14 board cell (4,5) gets 1000 + 4 * 14 + 5 = 1061. A
  // test then creates just the matches it wants with Same. Margin cells get a tile too, but their
  // map flag stays false.
  FaceBoard(int rows, int cols) : SearchBoard(rows, cols), tiles(rows, cols, nullptr) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        store.push_back(std::make_unique<Tessel>());
        tiles(r, c) = store.back().get();
        tiles(r, c)->index = 1000 + r * cols + c;
      }
    }
    // The board keeps a pointer to the grid inside this object, so a FaceBoard has to stay where
    // it was built for as long as its board is used.
    board.listScipt = &tiles;
  }
  // Copies the face of a onto b, so a keeps its own and other tiles are untouched.
  void Same(Vec2 a, Vec2 b) { tiles(b.R, b.C)->index = tiles(a.R, a.C)->index; }

  // Owns the tiles, while the grid holds plain pointers. Growth of the vector moves the owners and
  // not the tiles, so those pointers stay valid.
  std::vector<std::unique_ptr<Tessel>> store;
  Grid<Tessel*> tiles;
};

}  // namespace

// The pair sits in the middle of a full board, with no way round, and the scan does not accept
// touching by itself. A count of 96 roots shows that it went through every inner cell before
// giving up.
TEST(AvailabilityScan, TouchingPairWithoutAnotherPathCountsAsDeadThoughThePairTestLinksIt) {
  FaceBoard s(10, 14);
  s.Fill();
  s.Same({4, 5}, {4, 6});
  EXPECT_FALSE(s.board.CheckIsAvailable());
  EXPECT_FALSE(s.board.HINT_POS0.has_value());
  EXPECT_EQ(s.board.tcount, 8 * 12);
  EXPECT_TRUE(s.PairTest({4, 5}, {4, 6}).has_value());
}

// In row 1 the same kind of pair has a second way, (1,5)(0,5)(0,6)(1,6), and that makes it count.
TEST(AvailabilityScan, TouchingPairAlsoLinkedThroughTheMarginIsAvailable) {
  FaceBoard s(10, 14);
  s.Fill();
  s.Same({1, 5}, {1, 6});
  EXPECT_TRUE(s.board.CheckIsAvailable());
  EXPECT_EQ(s.board.HINT_POS0, Vec2(1, 5));
  EXPECT_EQ(s.board.HINT_POS1, Vec2(1, 6));
}

// The hole at (1,5) is the corner of the link. The partner (2,5) lies in a later row but a smaller
// column than the root (1,6), so a scan that only looked at greater columns would miss it.
TEST(AvailabilityScan, RootsComeInRowOrderAndAnEarlierRowMayHoldTheSecondCell) {
  FaceBoard s(10, 14);
  s.Fill();
  s.Empty({{1, 5}});
  s.Same({1, 6}, {2, 5});
  EXPECT_TRUE(s.board.CheckIsAvailable());
  EXPECT_EQ(s.board.HINT_POS0, Vec2(1, 6));
  EXPECT_EQ(s.board.HINT_POS1, Vec2(2, 5));
}

// A true answer does not promise a hint: without any tile there is no root, and both hint cells
// stay unset.
TEST(AvailabilityScan, EmptyBoardCountsAsAvailableWithoutAHint) {
  FaceBoard s(6, 6);
  EXPECT_TRUE(s.board.CheckIsAvailable());
  EXPECT_EQ(s.board.tcount, 0);
  EXPECT_FALSE(s.board.HINT_POS0.has_value());
}

TEST(AvailabilityScan, FindsTheFirstLinkedEqualPairInScanOrderOnRandomBoards) {
  std::mt19937 rng(77);
  int available = 0;
  for (int boardNo = 0; boardNo < 400; ++boardNo) {
    const int rows = std::uniform_int_distribution<int>(4, 12)(rng);
    const int cols = std::uniform_int_distribution<int>(4, 12)(rng);
    FaceBoard s(rows, cols);
    std::bernoulli_distribution filled(std::uniform_real_distribution<double>(0.3, 1.0)(rng));
    // The number of faces grows with the board, so that equal pairs are neither everywhere nor
    // missing: 10 x 12 cells give faces 0 to 22.
    std::uniform_int_distribution<int> face(0, 2 + (rows * cols) / 6);
    for (int r = 1; r < rows - 1; ++r) {
      for (int c = 1; c < cols - 1; ++c) {
        s.board.map(r, c) = filled(rng);
        s.tiles(r, c)->index = face(rng);
      }
    }
    // The same scan order, with the oracle in place of the search; touching alone is not enough.
    std::optional<Vec2> want0;
    std::optional<Vec2> want1;
    // Each of the four loops also tests want0, so the first hit ends them all and keeps the
    // earliest pair.
    for (int i = 1; i < rows - 1 && !want0; ++i) {
      for (int j = 1; j < cols - 1 && !want0; ++j) {
        if (!s.board.map(i, j)) {
          continue;
        }
        for (int k = 1; k < rows - 1 && !want0; ++k) {
          for (int l = 1; l < cols - 1 && !want0; ++l) {
            // This also lets through earlier rows with a greater column, such as (1,5) for the
            // root (3,2). Such a pair was already tried from (1,5) as the root, so it cannot
            // change the first hit. The root itself is left out.
            if ((k > i || l > j) && s.board.map(k, l) &&
                s.tiles(k, l)->index == s.tiles(i, j)->index &&
                FewestSegments(s.board.map, {i, j}, {k, l}, false) > 0) {
              want0 = Vec2(i, j);
              want1 = Vec2(k, l);
            }
          }
        }
      }
    }
    SCOPED_TRACE("board " + std::to_string(boardNo));
    const bool any = s.board.CheckIsAvailable();
    available += want0 ? 1 : 0;
    ASSERT_EQ(s.board.HINT_POS0, want0);
    ASSERT_EQ(s.board.HINT_POS1, want1);
    // With no hint, true is right only when the scan met no tile at all.
    ASSERT_EQ(any, want0.has_value() || s.board.tcount == 0);
  }
  // Both limits matter: a generator that made nearly every board playable, or nearly every board
  // dead, would test only one outcome.
  EXPECT_GT(available, 100);
  EXPECT_LT(available, 390);
}

namespace {

// Equality covers all four fields, so two scans have to agree on the number of roots visited as
// well as on the pair.
struct ScanResult {
  bool any = false;
  std::optional<Vec2> first;
  std::optional<Vec2> second;
  int roots = 0;
  bool operator==(const ScanResult&) const = default;
};

// The scan as first written: the reach computation from every root, then the fast scan from
// every later occupied cell, the faces compared last.
ScanResult ScanByMarks(TypeAction& b) {
  ScanResult out;
  for (int i = 1; i < b.row - 1; ++i) {
    for (int j = 1; j < b.col - 1; ++j) {
      if (!b.map(i, j)) {
        continue;
      }
      // Counted before the search from this root, so the root that yields the pair is included, as
      // it must be to match tcount.
      ++out.roots;
      // The marks of the previous root have to go before the new ones are set; otherwise its reach
      // would add links this root does not have. CheckShit_Fast below reads the marks set here.
      b.ResetShit();
      b.SetShit(Vec2(i, j), true);
      for (int k = 1; k < b.row - 1; ++k) {
        for (int l = 1; l < b.col - 1; ++l) {
          if ((k > i || l > j) && b.map(k, l) && b.CheckShit_Fast(Vec2(k, l), false) &&
              b.TileAt(Vec2(k, l))->index == b.TileAt(Vec2(i, j))->index) {
            out.any = true;
            out.first = Vec2(i, j);
            out.second = Vec2(k, l);
            return out;
          }
        }
      }
    }
  }
  // Reached only when no pair was found, so the answer is true just for a board without tiles.
  out.any = out.roots == 0;
  return out;
}

// CheckIsAvailable has to run first, since the hints and the count are read as its results.
ScanResult Scan(TypeAction& b) {
  ScanResult out;
  out.any = b.CheckIsAvailable();
  out.first = b.HINT_POS0;
  out.second = b.HINT_POS1;
  out.roots = b.tcount;
  return out;
}

}  // namespace

// Every board size the bit rows take and some beyond, full to nearly empty, few faces to many
// (odd face numbers included), and boards played down pair by pair until they are dead.
TEST(AvailabilityScan, GivesTheSamePairAndRootCountAsTheScanByMarksOnRandomBoards) {
  std::mt19937 rng(2027);
  int found = 0;
  int dead = 0;
  for (int boardNo = 0; boardNo < 400; ++boardNo) {
    const int rows = std::uniform_int_distribution<int>(3, 18)(rng);
    const int cols = std::uniform_int_distribution<int>(3, 17)(rng);
    FaceBoard s(rows, cols);
    std::bernoulli_distribution filled(std::uniform_real_distribution<double>(0.2, 1.0)(rng));
    const int faces = std::uniform_int_distribution<int>(1, 40)(rng);
    // Shifts the range of faces by board: with 10 faces, board 3 draws from 0 to 9, board 4 from
    // 60 to 69 and board 5 from -7 to 2, so negative numbers and zero occur as well.
    const int base = boardNo % 3 == 0 ? 0 : (boardNo % 3 == 1 ? 60 : -7);
    std::uniform_int_distribution<int> face(base, base + faces - 1);
    for (int r = 1; r < rows - 1; ++r) {
      for (int c = 1; c < cols - 1; ++c) {
        s.board.map(r, c) = filled(rng);
        s.tiles(r, c)->index = face(rng);
      }
    }
    SCOPED_TRACE("board " + std::to_string(boardNo));
    // Played down: each found pair is removed and the scan asked again.
    for (int step = 0; step < 200; ++step) {
      const ScanResult want = ScanByMarks(s.board);
      const ScanResult got = Scan(s.board);
      ASSERT_EQ(got, want) << "step " << step;
      if (!want.first) {
        // Counts boards that got stuck with tiles left. A board cleared completely also ends here
        // but is not dead.
        dead += want.roots > 0 ? 1 : 0;
        break;
      }
      ++found;
      // Only the map flags are cleared. The tiles keep their faces, so both scans must go by the
      // map to skip removed cells.
      s.board.map(want.first->R, want.first->C) = false;
      s.board.map(want.second->R, want.second->C) = false;
    }
  }
  EXPECT_GT(found, 5000);
  EXPECT_GT(dead, 300);
}
