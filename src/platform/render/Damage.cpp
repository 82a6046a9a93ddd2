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

std::int64_t JoinCost(const PixelRect& a, const PixelRect& b) {
  return a.Union(b).area() - a.area() - b.area();
}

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
  for (int i = 0; i < count_; ++i) {
    if (JoinCost(rects_[i], clipped) <= kJoinSlack) {
      rects_[i] = rects_[i].Union(clipped);
      return;
    }
  }
  rects_[count_++] = clipped;
  if (count_ <= kMaxRects) {
    return;
  }
  int best = 0;
  int other = 1;
  std::int64_t cost = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < count_; ++i) {
    for (int j = i + 1; j < count_; ++j) {
      const std::int64_t c = JoinCost(rects_[i], rects_[j]);
      if (c < cost) {
        cost = c;
        best = i;
        other = j;
      }
    }
  }
  Join(best, other);
}

void Damage::Join(int a, int b) {
  rects_[a] = rects_[a].Union(rects_[b]);
  rects_[b] = rects_[--count_];
}

void Damage::Finish() {
  if (whole_) {
    return;
  }
  // Joining two may make the result overlap a third: until none overlap.
  for (bool joined = true; joined;) {
    joined = false;
    for (int i = 0; i < count_ && !joined; ++i) {
      for (int j = i + 1; j < count_ && !joined; ++j) {
        if (rects_[i].Overlaps(rects_[j])) {
          Join(i, j);
          joined = true;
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
