// The damaged part of a view: every changed pixel is in it, its rectangles never overlap,
// and areas far apart (a thin bar beside a line crossing it) stay in rectangles of their own
// instead of one that spans both.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Damage.h"

namespace {

using engine::Damage;
using engine::PixelRect;

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

struct Case {
  const char* name;
  std::vector<PixelRect> added;
  std::int64_t mostArea;  // the rectangles drawn again cover at most this many pixels
};

// Which pixels the rectangles cover, and how often.
std::vector<int> Coverage(const Damage& d) {
  std::vector<int> hits(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int i = 0; i < d.count(); ++i) {
    const PixelRect r = d.rect(i);
    for (int y = r.y0; y < r.y1; ++y) {
      for (int x = r.x0; x < r.x1; ++x) {
        ++hits[static_cast<std::size_t>(y) * kWidth + x];
      }
    }
  }
  return hits;
}

TEST(Damage, CoversEveryAddedPixelOnceWithoutSpanningDistantAreas) {
  const std::vector<Case> cases = {
      {"one area", {{10, 10, 50, 60}}, 40 * 50},
      {"two close areas share one", {{10, 10, 50, 50}, {52, 10, 90, 50}}, 80 * 40},
      {"a line across a tall bar", {{14, 273, 44, 863}, {34, 615, 76, 834}}, 30 * 590 + 32 * 219},
      {"a bar, a line and two tiles beside it",
       {{14, 273, 44, 863}, {34, 615, 76, 834}, {60, 550, 145, 640}, {60, 770, 145, 850}},
       30 * 590 + 32 * 219 + 2 * 85 * 90 + 64 * 64},
      {"one inside another", {{100, 100, 300, 300}, {150, 150, 200, 200}}, 200 * 200},
      {"a cross", {{300, 0, 340, 500}, {0, 230, 640, 270}}, 40 * 500 + 600 * 40},
      {"many small ones far apart",
       {{0, 0, 8, 8},
        {100, 100, 108, 108},
        {200, 200, 208, 208},
        {300, 300, 308, 308},
        {400, 400, 408, 408},
        {500, 500, 508, 508},
        {600, 600, 608, 608},
        {0, 700, 8, 708},
        {100, 800, 108, 808},
        {200, 900, 208, 908},
        {300, 1000, 308, 1008}},
       kWidth * kHeight / 2},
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
    ASSERT_LE(d.count(), Damage::kMaxRects);
    const std::vector<int> hits = Coverage(d);
    for (const PixelRect& r : c.added) {
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
          ASSERT_GE(hits[static_cast<std::size_t>(y) * kWidth + x], 1) << "x " << x << ", y " << y;
        }
      }
    }
    for (const int h : hits) {
      ASSERT_LE(h, 1) << "rectangles overlap";
    }
    EXPECT_LE(d.area(), c.mostArea);
  }
}

TEST(Damage, MostOfTheViewIsTheWholeView) {
  Damage d;
  d.Reset(kWidth, kHeight);
  d.Add({0, 0, kWidth, 600});
  d.Add({0, 500, 100, kHeight});
  d.Finish();
  EXPECT_TRUE(d.whole());
  EXPECT_EQ(d.area(), static_cast<std::int64_t>(kWidth) * kHeight);
}

}  // namespace
