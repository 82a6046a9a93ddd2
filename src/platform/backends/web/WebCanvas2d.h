#pragma once
// Shows a view drawn in memory on the page's canvas through its 2-D context: the picture in
// the letterbox, and over the bars the colours of the view's edges, so the background runs
// on to the page's edges.
#include <array>
#include <cstdint>

#include "platform/backends/web/WebLetterbox.h"

namespace engine {

struct Framebuffer;

class WebCanvas2d {
 public:
  // False when the canvas has no 2-D context. `ownCanvas`: on a new canvas laid over the
  // page's one (which keeps its place, its size and its touches).
  bool Open(bool ownCanvas);
  void Show(const Framebuffer& frame, const WebLetterbox& box, int drawableWidth,
            int drawableHeight);

 private:
  static constexpr int kBarStops = 8;
  std::array<std::uint32_t, 4 * kBarStops> bars_{};
};

}  // namespace engine
