#pragma once
// The rectangles a frame drawn in part is drawn in on the GPU: the damaged ones, with two
// joined wherever one rectangle costs less than two. Each rectangle is cleared and drawn with
// one draw call per batch of triangles it reaches, and a draw call costs a GPU that draws on
// the CPU as much as filling a few tens of thousands of pixels; a sliver left beside a larger
// rectangle costs as many draw calls as the rectangle itself. The rectangles may overlap:
// each is cleared and drawn whole, so an overlap only costs its pixels twice.
#include <array>
#include <cstdint>

#include "platform/render/Damage.h"

namespace engine {

class GlDrawAreas {
 public:
  // Two rectangles are drawn as one when that fills at most this many pixels more.
  static constexpr std::int64_t kJoinPixels = 128 * 128;

  // The areas for `damage` (finished).
  void From(const Damage& damage);
  [[nodiscard]] bool whole() const { return whole_; }
  [[nodiscard]] bool none() const { return !whole_ && count_ == 0; }
  [[nodiscard]] int count() const { return whole_ ? 1 : count_; }
  [[nodiscard]] PixelRect rect(int i) const { return whole_ ? view_ : rects_[i]; }
  // Pixels of every rectangle, an overlap counted twice.
  [[nodiscard]] std::int64_t area() const;
  // Whether a rectangle overlaps `r`.
  [[nodiscard]] bool Reaches(const PixelRect& r) const;
  bool operator==(const GlDrawAreas& o) const;

 private:
  std::array<PixelRect, Damage::kMaxRects> rects_{};
  int count_ = 0;
  bool whole_ = false;
  PixelRect view_;
};

}  // namespace engine
