#pragma once
// The part of the view a frame changed, for a renderer that keeps the last frame and draws
// again only there: a few disjoint rectangles of pixels, or the whole view.
#include <cstdint>

namespace engine {

struct RasterVertex;

// Pixels [x0, x1) x [y0, y1), row 0 at the top.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  [[nodiscard]] std::int64_t area() const {
    return empty() ? 0 : static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
  }
  [[nodiscard]] PixelRect Union(const PixelRect& o) const;
  [[nodiscard]] bool Overlaps(const PixelRect& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool operator==(const PixelRect&) const = default;
};

// Every pixel a triangle may touch (with a pixel to spare); the whole view when a coordinate
// is not a number.
PixelRect TriangleBounds(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                         int width, int height);

class Damage {
 public:
  static constexpr int kMaxRects = 8;

  // Nothing damaged yet in a view of that size.
  void Reset(int width, int height);
  // The whole view.
  void All();
  // One more changed area (clipped to the view). Areas close together share a rectangle;
  // beyond kMaxRects the two that cost least together are joined.
  void Add(const PixelRect& r);
  // After the last Add: the rectangles made disjoint (two that overlap are joined when that
  // costs little, otherwise the second keeps only its part outside the first), and the whole
  // view when they cover most of it.
  void Finish();

  [[nodiscard]] bool whole() const { return whole_; }
  [[nodiscard]] bool none() const { return !whole_ && count_ == 0; }
  [[nodiscard]] int count() const { return whole_ ? 1 : count_; }
  [[nodiscard]] PixelRect rect(int i) const { return whole_ ? view() : rects_[i]; }
  [[nodiscard]] std::int64_t area() const;
  [[nodiscard]] PixelRect view() const { return {0, 0, width_, height_}; }
  // The same rectangles in the same order.
  [[nodiscard]] bool SameRects(const Damage& o) const;

 private:
  void Join(int a, int b);
  void JoinCheapest();
  // Stores rectangle `i` (never empty), its area, and that its join costs are to be worked
  // out again.
  void Set(int i, const PixelRect& r) {
    rects_[i] = r;
    areas_[i] = r.area();
    stale_ |= 1U << static_cast<unsigned>(i);
  }
  // What joining rectangle `i` with `r` (not empty, of area `area`) costs.
  [[nodiscard]] std::int64_t JoinCost(int i, const PixelRect& r, std::int64_t area) const;
  // Replaces rectangle `b` by its parts outside rectangle `a` (up to four).
  void Cut(int a, int b);

  int width_ = 0;
  int height_ = 0;
  bool whole_ = true;
  int count_ = 0;
  PixelRect rects_[kMaxRects + 3];  // room for a cut into four before joining again
  std::int64_t areas_[kMaxRects + 3] = {};
  // What joining rectangles i < j costs, kept while neither changes (bit i of stale_ set:
  // rectangle i changed since).
  std::int64_t joinCost_[kMaxRects + 3][kMaxRects + 3] = {};
  std::uint32_t stale_ = ~0U;
};

}  // namespace engine
