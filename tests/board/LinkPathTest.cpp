/*
 * Pins down cell addresses and link paths as plain values, without a board: conversion from a
 * point, distances, dropping points that are not turns, and removal by index. Two tests run a
 * table through one loop and put the case into the failure message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/GamePlaying.h"
#include "board/LPath.h"
#include "board/Vec2.h"

TEST(CellAddress, FromPointTruncatesTowardZeroWithYAsRow) {
  // y gives the row and x the column: 2.7 becomes 2, and -0.5 becomes 0 where rounding down would
  // give -1.
  const Vec2 v(engine::Point2{-0.5F, 2.7F});
  EXPECT_EQ(v.R, 2);
  EXPECT_EQ(v.C, 0);
}

TEST(CellAddress, FastDistanceKeepsBothDistancesAndReturnsTheLarger) {
  EXPECT_EQ(Vec2::FastDistance({4, 4}, {4, 4}), 0);
  EXPECT_EQ(Vec2::r, 0);
  EXPECT_EQ(Vec2::c, 0);
  // Both parts stay in the static r and c until the next call, so read them right after: rows 1 to
  // 4 give 3, columns 5 to 3 give 2.
  EXPECT_EQ(Vec2::FastDistance({1, 5}, {4, 3}), 3);
  EXPECT_EQ(Vec2::r, 3);
  EXPECT_EQ(Vec2::c, 2);
}

TEST(CellAddress, PrintsRowThenColumnWithoutSpaces) {
  EXPECT_EQ(Vec2(3, 7).Print(), "(3,7)");
  EXPECT_EQ(Vec2(-1, 3).Print(), "(-1,3)");
}

struct TrimCase {
  const char* name;
  std::vector<Vec2> in;
  const char* printed;
};

TEST(LinkPath, TrimKeepsOnlyEndsAndTurns) {
  const std::vector<TrimCase> cases = {
      {"straight three in a row", {{2, 1}, {2, 3}, {2, 6}}, "lpath=(2,1)(2,6)"},
      {"three with a turn", {{2, 1}, {2, 4}, {5, 4}}, "lpath=(2,1)(2,4)(5,4)"},
      {"two turns", {{2, 1}, {0, 1}, {0, 4}, {3, 4}}, "lpath=(2,1)(0,1)(0,4)(3,4)"},
      {"last three share a column", {{0, 0}, {0, 2}, {1, 2}, {3, 2}}, "lpath=(0,0)(0,2)(3,2)"},
      {"first three share a row", {{1, 1}, {1, 2}, {1, 5}, {4, 5}}, "lpath=(1,1)(1,5)(4,5)"},
      {"all four in one row", {{1, 1}, {1, 2}, {1, 5}, {1, 7}}, "lpath=(1,1)(1,7)"},
      {"two points never trimmed", {{1, 1}, {4, 6}}, "lpath=(1,1)(4,6)"},
  };
  for (const TrimCase& t : cases) {
    SCOPED_TRACE(t.name);
    const auto& p = t.in;
    // A case needs two to four points, as other sizes fall through to the four-point constructor
    // and its p[3].
    const LPath path = p.size() == 2   ? LPath(p[0], p[1])
                       : p.size() == 3 ? LPath(p[0], p[1], p[2])
                                       : LPath(p[0], p[1], p[2], p[3]);
    EXPECT_EQ(path.Print(), t.printed);
    // Length still counts the points passed in: four in one row print as two ends but keep length
    // 4.
    EXPECT_EQ(path.Length(), static_cast<int>(p.size()));
  }
}

TEST(LinkPath, RemoveShiftsLaterPointsAndIgnoresIndexesOutsideZeroToThree) {
  LPath path({2, 1}, {0, 1}, {0, 4}, {3, 4});
  path.Remove(5);
  path.Remove(-1);
  EXPECT_EQ(path.Print(), "lpath=(2,1)(0,1)(0,4)(3,4)");
  path.Remove(1);
  EXPECT_EQ(path.N, 3);
  EXPECT_EQ(path.Print(), "lpath=(2,1)(0,4)(3,4)");
  // The array keeps its length; the last entry is a leftover.
  EXPECT_EQ(path.Length(), 4);
  EXPECT_EQ(path.PATH[3], Vec2(3, 4));
}

struct DistanceCase {
  Vec2 a;
  Vec2 b;
  int expected;
};

TEST(LinkPath, GetDistanceCountsColumnsInOneRowElseRows) {
  const std::vector<DistanceCase> cases = {
      {{2, 3}, {2, 7}, 4}, {{5, 3}, {1, 3}, 4}, {{5, 3}, {1, 7}, 4}, {{2, 2}, {2, 2}, 0}};
  for (const auto& t : cases) {
    EXPECT_EQ(GamePlaying::GetDistance(t.a, t.b), t.expected) << t.a.Print() << t.b.Print();
  }
}
