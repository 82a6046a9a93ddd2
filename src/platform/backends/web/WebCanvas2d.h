#pragma once
// Shows a view drawn in memory on the page's canvas through its 2-D context: the picture in
// the letterbox, and over the bars the colours of the view's edges, so the background runs
// on to the page's edges. The canvas keeps what it shows: given the part of the frame that
// changed, only that part is copied and scaled again (and the bars only when their colours
// changed).
#include <array>
#include <cstdint>

#include "platform/backends/web/WebLetterbox.h"
#include "platform/render/Damage.h"

namespace engine {

struct Framebuffer;

class WebCanvas2d {
 public:
  // False when the canvas has no 2-D context. `ownCanvas`: on a new canvas laid over the
  // page's one (which keeps its place, its size and its touches).
  bool Open(bool ownCanvas);
  // `changed`: where the frame differs from the one shown last; nullptr: everywhere.
  void Show(const Framebuffer& frame, const WebLetterbox& box, int drawableWidth,
            int drawableHeight, const Damage* changed = nullptr);

 private:
  static constexpr int kBarStops = 8;
  std::array<std::uint32_t, 4 * kBarStops> bars_{};
  std::array<std::uint32_t, 4 * kBarStops> shownBars_{};
  std::array<int, 4 * Damage::kMaxRects> rects_{};
  WebLetterbox shownBox_;
  int shownWidth_ = 0;  // the canvas's size when last shown
  int shownHeight_ = 0;
};

}  // namespace engine
