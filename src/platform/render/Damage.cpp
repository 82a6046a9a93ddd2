#include "platform/render/Damage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Rasterizer.h"

namespace engine {

namespace {

// Two areas share a rectangle when it costs at most this many pixels more than the two apart:
// fewer, larger rectangles cost less to set up than the few pixels they draw again.
constexpr std::int64_t kJoinSlack = 64 * 64;
// Damage over more than this share of the view draws the whole view.
constexpr double kWholeShare = 0.5;

}  // namespace

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (empty()) {
    return o;
  }
  if (o.empty()) {
    return *this;
  }
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect TriangleBounds(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                         int width, int height) {
  const float lx = std::min({a.x, b.x, c.x});
  const float hx = std::max({a.x, b.x, c.x});
  const float ly = std::min({a.y, b.y, c.y});
  const float hy = std::max({a.y, b.y, c.y});
  if (!std::isfinite(lx) || !std::isfinite(hx) || !std::isfinite(ly) || !std::isfinite(hy)) {
    return {0, 0, width, height};
  }
  // Pixels whose centres may lie inside, and one more on each side.
  const auto lo = [](float v, int size) {
    return static_cast<int>(std::floor(std::clamp(v, -2.0F, static_cast<float>(size)))) - 1;
  };
  const auto hi = [](float v, int size) {
    return static_cast<int>(std::ceil(std::clamp(v, -2.0F, static_cast<float>(size)))) + 1;
  };
  PixelRect r{std::max(0, lo(lx, width)), std::max(0, lo(ly, height)),
              std::min(width, hi(hx, width)), std::min(height, hi(hy, height))};
  if (r.empty()) {
    return {};
  }
  return r;
}

void Damage::Reset(int width, int height) {
  width_ = width;
  height_ = height;
  whole_ = false;
  count_ = 0;
  stale_ = ~0U;
}

void Damage::All() { whole_ = true; }

void Damage::Add(const PixelRect& r) {
  if (whole_) {
    return;
  }
  const PixelRect clipped{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_),
                          std::min(r.y1, height_)};
  if (clipped.empty()) {
    return;
  }
  const std::int64_t area = clipped.area();
  for (int i = 0; i < count_; ++i) {
    if (JoinCost(i, clipped, area) <= kJoinSlack) {
      Set(i, rects_[i].Union(clipped));
      return;
    }
  }
  Set(count_++, clipped);
  if (count_ > kMaxRects) {
    JoinCheapest();
  }
}

void Damage::JoinCheapest() {
  // Only the costs of rectangles changed since the last time are worked out again.
  for (int i = 0; i < count_; ++i) {
    if ((stale_ & (1U << static_cast<unsigned>(i))) == 0U) {
      continue;
    }
    for (int j = 0; j < count_; ++j) {
      if (j != i) {
        const int lo = std::min(i, j);
        const int hi = std::max(i, j);
        joinCost_[lo][hi] = JoinCost(lo, rects_[hi], areas_[hi]);
      }
    }
  }
  stale_ = 0U;
  int best = 0;
  int other = 1;
  std::int64_t cost = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < count_; ++i) {
    for (int j = i + 1; j < count_; ++j) {
      const std::int64_t c = joinCost_[i][j];
      if (c < cost) {
        cost = c;
        best = i;
        other = j;
      }
    }
  }
  Join(best, other);
}

std::int64_t Damage::JoinCost(int i, const PixelRect& r, std::int64_t area) const {
  // Neither is empty: their union is the rectangle around both.
  const PixelRect& a = rects_[i];
  const auto w = static_cast<std::int64_t>(std::max(a.x1, r.x1) - std::min(a.x0, r.x0));
  const auto h = static_cast<std::int64_t>(std::max(a.y1, r.y1) - std::min(a.y0, r.y0));
  return w * h - areas_[i] - area;
}

void Damage::Join(int a, int b) {
  Set(a, rects_[a].Union(rects_[b]));
  --count_;
  Set(b, rects_[count_]);
}

void Damage::Cut(int a, int b) {
  const PixelRect keep = rects_[a];
  const PixelRect r = rects_[b];
  // The rows above and below `keep`, then the columns beside it in its rows.
  const int y0 = std::max(r.y0, keep.y0);
  const int y1 = std::min(r.y1, keep.y1);
  const PixelRect parts[4] = {{r.x0, r.y0, r.x1, y0},
                              {r.x0, y1, r.x1, r.y1},
                              {r.x0, y0, std::max(r.x0, keep.x0), y1},
                              {std::min(r.x1, keep.x1), y0, r.x1, y1}};
  --count_;
  Set(b, rects_[count_]);
  for (const PixelRect& part : parts) {
    if (!part.empty()) {
      Set(count_++, part);
    }
  }
}

void Damage::Finish() {
  if (whole_) {
    return;
  }
  // Until none overlap. A join may make the result overlap a third, and a cut may leave more
  // than kMaxRects; after a few cuts only joins are left, which always end.
  constexpr int kMostCuts = 16;
  int cuts = 0;
  for (bool overlapped = true; overlapped;) {
    overlapped = false;
    for (int i = 0; i < count_ && !overlapped; ++i) {
      for (int j = i + 1; j < count_ && !overlapped; ++j) {
        const PixelRect& a = rects_[i];
        const PixelRect& b = rects_[j];
        if (!a.Overlaps(b)) {
          continue;
        }
        overlapped = true;
        const PixelRect both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                             std::min(a.y1, b.y1)};
        const std::int64_t waste = a.Union(b).area() - a.area() - b.area() + both.area();
        if (waste <= kJoinSlack || cuts >= kMostCuts) {
          Join(i, j);
        } else {
          // The larger one stays whole.
          if (a.area() >= b.area()) {
            Cut(i, j);
          } else {
            Cut(j, i);
          }
          ++cuts;
          while (count_ > kMaxRects) {
            JoinCheapest();
          }
        }
      }
    }
  }
  if (static_cast<double>(area()) > kWholeShare * static_cast<double>(view().area())) {
    whole_ = true;
  }
}

bool Damage::SameRects(const Damage& o) const {
  if (whole_ != o.whole_ || count() != o.count() || !(view() == o.view())) {
    return false;
  }
  for (int i = 0; i < count(); ++i) {
    if (!(rect(i) == o.rect(i))) {
      return false;
    }
  }
  return true;
}

std::int64_t Damage::area() const {
  if (whole_) {
    return view().area();
  }
  std::int64_t sum = 0;
  for (int i = 0; i < count_; ++i) {
    sum += rects_[i].area();
  }
  return sum;
}

}  // namespace engine
