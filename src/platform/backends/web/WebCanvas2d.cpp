#include "platform/backends/web/WebCanvas2d.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/render/Framebuffer.h"

namespace {

// clang-format off
EM_JS(int, page_canvas2d_open, (), {
  var canvas = document.getElementById("canvas");
  if (!canvas) return 0;
  // The view itself, at its own size, laid over the letterbox: the page scales it on the way
  // to the screen. Below it, the bars are the background of an element over the whole page,
  // not a canvas: the page hands a canvas to the compositor again on every frame in which any
  // canvas changed, and the bars would cost a whole-screen copy each time. Touches go through
  // both to the page's canvas.
  var bars = document.createElement("div");
  bars.id = "canvas-2d-bars";
  bars.style.cssText = "position: fixed; left: 0; top: 0; width: 100%; height: 100%; " +
                       "pointer-events: none; background: #000;";
  var view = document.createElement("canvas");
  view.id = "canvas-2d";
  view.style.cssText = "position: fixed; display: block; pointer-events: none;";
  view.width = 0;
  view.height = 0;
  var ctx = view.getContext("2d", {alpha: false});
  if (!ctx) return 0;
  canvas.insertAdjacentElement("afterend", bars);
  bars.insertAdjacentElement("afterend", view);
  Module.page2d = {bars: bars, view: view, ctx: ctx, place: "", image: null, buffer: null,
                   pixels: 0};
  return 1;
});

// `bars`: for each side (top, bottom, left, right) the colours of its edge band, kBarStops
// RGBA words from one end to the other; drawn when `drawBars`. `rects`: `count` rectangles of
// the view (x0, y0, x1, y1) to copy again, or none for the whole view.
EM_JS(void, page_canvas2d_show, (const void* pixels, int w, int h, int x, int y, int bw, int bh,
                                   int dw, int dh, const std::uint32_t* bars, int stops,
                                   int drawBars, const int* rects, int count), {
  var s = Module.page2d;
  if (s.view.width !== w || s.view.height !== h) {
    s.view.width = w;
    s.view.height = h;
  }
  // The letterbox as shares of the page, which it fills.
  function share(v, of) { return (100 * v / of) + "%"; }
  var place = [x, y, bw, bh, dw, dh].join(" ");
  if (place !== s.place) {
    s.view.style.left = share(x, dw);
    s.view.style.top = share(y, dh);
    s.view.style.width = share(bw, dw);
    s.view.style.height = share(bh, dh);
    s.place = place;
  }
  // The frame's pixels, seen in place (made again only when the memory moved or grew).
  if (s.buffer !== HEAPU8.buffer || s.pixels !== pixels || s.image.width !== w ||
      s.image.height !== h) {
    s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    s.buffer = HEAPU8.buffer;
    s.pixels = pixels;
  }
  if (count === 0) {
    s.ctx.putImageData(s.image, 0, 0);
  } else {
    var at = rects >> 2;
    for (var k = 0; k < count; ++k, at += 4) {
      var x0 = HEAP32[at], y0 = HEAP32[at + 1];
      s.ctx.putImageData(s.image, 0, 0, x0, y0, HEAP32[at + 2] - x0, HEAP32[at + 3] - y0);
    }
  }
  if (!drawBars) return;
  function css(word) {
    return "rgb(" + (word & 255) + "," + ((word >>> 8) & 255) + "," + ((word >>> 16) & 255) + ")";
  }
  // One side's gradient, sized and placed as a share of the page.
  function bar(side, to, where, size) {
    var g = [];
    for (var i = 0; i < stops; ++i) {
      g.push(css(HEAPU32[(bars >> 2) + side * stops + i]) + " " + share(i, stops - 1));
    }
    return "linear-gradient(" + to + ", " + g.join(", ") + ") " + where + " / " + size + " no-repeat";
  }
  var layers = [];
  if (y > 0) {
    layers.push(bar(0, "to right", "0 0", "100% " + share(y, dh)));
    layers.push(bar(1, "to right", "0 100%", "100% " + share(dh - y - bh, dh)));
  }
  if (x > 0) {
    layers.push(bar(2, "to bottom", "0 0", share(x, dw) + " 100%"));
    layers.push(bar(3, "to bottom", "100% 0", share(dw - x - bw, dw) + " 100%"));
  }
  layers.push("#000");
  s.bars.style.background = layers.join(", ");
});
// clang-format on

// Mean colour of a rectangle of the frame.
std::uint32_t Mean(const engine::Framebuffer& f, int x0, int y0, int x1, int y1) {
  std::uint32_t r = 0;
  std::uint32_t g = 0;
  std::uint32_t b = 0;
  std::uint32_t n = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = f.pixels.data() + static_cast<std::size_t>(y) * f.width;
    for (int x = x0; x < x1; ++x) {
      r += row[x] & 0xFFU;
      g += (row[x] >> 8U) & 0xFFU;
      b += (row[x] >> 16U) & 0xFFU;
      ++n;
    }
  }
  if (n == 0) {
    return 0xFF000000U;
  }
  return 0xFF000000U | (b / n) << 16U | (g / n) << 8U | (r / n);
}

}  // namespace

namespace engine {

bool WebCanvas2d::Open() { return page_canvas2d_open() != 0; }

void WebCanvas2d::Show(const Framebuffer& frame, const WebLetterbox& box, int drawableWidth,
                       int drawableHeight, const Damage* changed) {
  if (frame.pixels.empty()) {
    return;
  }
  const int w = frame.width;
  const int h = frame.height;
  // A new canvas size clears the canvas, and a new letterbox moves the view and the bars: all
  // of it again.
  const bool sameBox = box.x == shownBox_.x && box.y == shownBox_.y &&
                       box.width == shownBox_.width && box.height == shownBox_.height &&
                       drawableWidth == shownWidth_ && drawableHeight == shownHeight_;
  const int band = 16;  // rows or columns of the edge that colour a bar
  // A bar's colours are found again only when its edge band may have changed.
  const bool partial = changed != nullptr && !changed->whole() && sameBox &&
                       w == shownFrameWidth_ && h == shownFrameHeight_;
  const auto stale = [&](const PixelRect& edge) {
    if (!partial) {
      return true;
    }
    for (int i = 0; i < changed->count(); ++i) {
      if (changed->rect(i).Overlaps(edge)) {
        return true;
      }
    }
    return false;
  };
  if (box.y > 0) {
    const bool top = stale({0, 0, w, band});
    const bool bottom = stale({0, h - band, w, h});
    for (int i = 0; i < kBarStops && (top || bottom); ++i) {
      const int x0 = w * i / kBarStops;
      const int x1 = w * (i + 1) / kBarStops;
      if (top) {
        bars_[i] = Mean(frame, x0, 0, x1, band);
      }
      if (bottom) {
        bars_[kBarStops + i] = Mean(frame, x0, h - band, x1, h);
      }
    }
  }
  if (box.x > 0) {
    const bool left = stale({0, 0, band, h});
    const bool right = stale({w - band, 0, w, h});
    for (int i = 0; i < kBarStops && (left || right); ++i) {
      const int y0 = h * i / kBarStops;
      const int y1 = h * (i + 1) / kBarStops;
      if (left) {
        bars_[2 * kBarStops + i] = Mean(frame, 0, y0, band, y1);
      }
      if (right) {
        bars_[3 * kBarStops + i] = Mean(frame, w - band, y0, w, y1);
      }
    }
  }
  int count = 0;
  if (changed != nullptr && !changed->whole() && sameBox) {
    for (int i = 0; i < changed->count(); ++i) {
      const PixelRect r = changed->rect(i);
      rects_[static_cast<std::size_t>(count * 4)] = r.x0;
      rects_[static_cast<std::size_t>(count * 4 + 1)] = r.y0;
      rects_[static_cast<std::size_t>(count * 4 + 2)] = r.x1;
      rects_[static_cast<std::size_t>(count * 4 + 3)] = r.y1;
      ++count;
    }
  }
  const bool drawBars = !sameBox || bars_ != shownBars_;
  page_canvas2d_show(frame.pixels.data(), w, h, box.x, box.y, box.width, box.height, drawableWidth,
                     drawableHeight, bars_.data(), kBarStops, drawBars ? 1 : 0, rects_.data(),
                     count);
  shownBars_ = bars_;
  shownBox_ = box;
  shownFrameWidth_ = w;
  shownFrameHeight_ = h;
  shownWidth_ = drawableWidth;
  shownHeight_ = drawableHeight;
}

}  // namespace engine
