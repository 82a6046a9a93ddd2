// The rectangles the GPU renderer draws a damaged frame in: every damaged pixel inside one,
// slivers drawn with their neighbours, distant areas apart.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gl/GlDrawAreas.h"

namespace {

using engine::Damage;
using engine::GlDrawAreas;
using engine::PixelRect;

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

struct Case {
  const char* name;
  std::vector<PixelRect> added;
  int areas;  // rectangles drawn
};

TEST(GlDrawAreas, CoverTheDamageInFewerRectanglesWhereThatCostsFewPixels) {
  const std::vector<Case> cases = {
      {"one area", {{10, 10, 50, 60}}, 1},
      // A pair's link line runs down the lane beside its two tiles, each burst area overlapping
      // the line's run: the damage keeps the run whole and cuts slivers off each burst area,
      // drawn here with their neighbours.
      {"a link line and two bursts",
       {{34, 454, 76, 973}, {33, 878, 170, 973}, {33, 388, 170, 525}, {33, 973, 170, 1012}},
       3},
      {"two tiles far apart", {{60, 160, 150, 250}, {480, 900, 570, 990}}, 2},
      {"a bar and a tile across the board", {{14, 273, 44, 863}, {500, 300, 590, 390}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Damage d;
    d.Reset(kWidth, kHeight);
    for (const PixelRect& r : c.added) {
      d.Add(r);
    }
    d.Finish();
    ASSERT_FALSE(d.whole());
    GlDrawAreas areas;
    areas.From(d);
    EXPECT_EQ(areas.count(), c.areas);
    for (const PixelRect& r : c.added) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
          ASSERT_TRUE(areas.Reaches({x, y, x + 1, y + 1})) << "x " << x << ", y " << y;
        }
      }
    }
    // Each join fills at most kJoinPixels more.
    EXPECT_LE(areas.area(), d.area() + (d.count() - areas.count()) * GlDrawAreas::kJoinPixels);
  }
}

TEST(GlDrawAreas, TheWholeViewAndNothingStayAsTheyAre) {
  Damage d;
  d.Reset(kWidth, kHeight);
  d.Finish();
  GlDrawAreas areas;
  areas.From(d);
  EXPECT_TRUE(areas.none());
  d.All();
  areas.From(d);
  EXPECT_TRUE(areas.whole());
  EXPECT_EQ(areas.count(), 1);
  EXPECT_EQ(areas.rect(0), (PixelRect{0, 0, kWidth, kHeight}));
}

}  // namespace
