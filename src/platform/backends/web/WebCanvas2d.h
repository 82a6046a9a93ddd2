#pragma once
// Shows a view drawn in memory on a 2-D canvas of the view's own size laid over the letterbox
// (the page scales it to the screen), and below it, over the bars, the colours of the view's
// edges, so the background runs on to the page's edges. The canvas keeps what it shows: given
// the part of the frame that changed, only that part is copied again, and the bars are set
// again only when their colours changed.
#include <array>
#include <cstdint>

#include "platform/backends/web/WebLetterbox.h"
#include "platform/render/Damage.h"

namespace engine {

struct Framebuffer;

class WebCanvas2d {
 public:
  // False when no 2-D canvas can be had. The page's canvas keeps its place, its size and its
  // touches, and may have had a GL context.
  bool Open();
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
  int shownFrameWidth_ = 0;  // the view's size when last shown
  int shownFrameHeight_ = 0;
};

}  // namespace engine
