/*
 * Turns a frame's damage into the rectangles to draw, trading extra pixels for fewer draw calls.
 * From copies the damage and then joins pairs greedily; the other methods read the result. A frame
 * drawn whole stores no rectangles: count() and rect() then present the view as the only one.
 */
#include "platform/render/gl/GlDrawAreas.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Pixels the union of `a` and `b` fills beyond the two of them.
std::int64_t Waste(const PixelRect& a, const PixelRect& b) {
  const PixelRect both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                       std::min(a.y1, b.y1)};
  // The overlap is subtracted with both rectangles, so it is added back once. Two 10 x 10 squares
  // overlapping by half: 150 - 100 - 100 + 50 = 0.
  return a.Union(b).area() - a.area() - b.area() + both.area();
}

}  // namespace

void GlDrawAreas::From(const Damage& damage) {
  view_ = damage.view();
  whole_ = damage.whole();
  count_ = whole_ ? 0 : damage.count();
  for (int i = 0; i < count_; ++i) {
    rects_[static_cast<std::size_t>(i)] = damage.rect(i);
  }
  // The cheapest join first, while one is cheap enough.
  while (count_ > 1) {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    int a = 0;
    int b = 0;
    for (int i = 0; i < count_; ++i) {
      for (int j = i + 1; j < count_; ++j) {
        const std::int64_t waste =
            Waste(rects_[static_cast<std::size_t>(i)], rects_[static_cast<std::size_t>(j)]);
        if (waste < best) {
          best = waste;
          a = i;
          b = j;
        }
      }
    }
    // The limit is 16384. Two 100 x 100 squares side by side, 100 apart, waste 10000 and are
    // joined; 200 apart they waste 20000 and stay two.
    if (best > kJoinPixels) {
      break;
    }
    auto& kept = rects_[static_cast<std::size_t>(a)];
    kept = kept.Union(rects_[static_cast<std::size_t>(b)]);
    // The last rectangle fills the gap. As b > a, the joined one is not overwritten, but the order
    // may change.
    rects_[static_cast<std::size_t>(b)] = rects_[static_cast<std::size_t>(--count_)];
  }
}

std::int64_t GlDrawAreas::area() const {
  if (whole_) {
    return view_.area();
  }
  std::int64_t sum = 0;
  for (int i = 0; i < count_; ++i) {
    sum += rects_[static_cast<std::size_t>(i)].area();
  }
  return sum;
}

bool GlDrawAreas::Reaches(const PixelRect& r) const {
  for (int i = 0; i < count(); ++i) {
    if (rect(i).Overlaps(r)) {
      return true;
    }
  }
  return false;
}

bool GlDrawAreas::operator==(const GlDrawAreas& o) const {
  if (whole_ != o.whole_ || count() != o.count() || !(view_ == o.view_)) {
    return false;
  }
  // Compared place by place: the same rectangles in another order count as different.
  for (int i = 0; i < count(); ++i) {
    if (!(rect(i) == o.rect(i))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
