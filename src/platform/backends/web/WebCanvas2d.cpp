#include "platform/backends/web/WebCanvas2d.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/render/Framebuffer.h"

namespace {

// clang-format off
EM_JS(int, page_canvas2d_open, (int ownCanvas), {
  var canvas = document.getElementById("canvas");
  if (canvas && ownCanvas) {
    // Laid over the page's canvas in its place; touches go through to the one below.
    var over = document.createElement("canvas");
    over.id = "canvas-2d";
    over.style.cssText = "position: fixed; left: 0; top: 0; width: 100%; height: 100%; " +
                         "display: block; pointer-events: none;";
    over.width = canvas.width;
    over.height = canvas.height;
    canvas.insertAdjacentElement("afterend", over);
    canvas = over;
  }
  var ctx = canvas ? canvas.getContext("2d", {alpha: false}) : null;
  if (!ctx) return 0;
  var view = document.createElement("canvas");
  Module.page2d = {canvas: canvas, ctx: ctx, view: view, viewCtx: view.getContext("2d")};
  return 1;
});

// `bars`: for each side (top, bottom, left, right) the colours of its edge band, kBarStops
// RGBA words from one end to the other.
EM_JS(void, page_canvas2d_show, (const void* pixels, int w, int h, int x, int y, int bw, int bh,
                                   int dw, int dh, const std::uint32_t* bars, int stops), {
  var s = Module.page2d;
  if (s.canvas.width !== dw || s.canvas.height !== dh) {
    s.canvas.width = dw;
    s.canvas.height = dh;
  }
  if (s.view.width !== w || s.view.height !== h) {
    s.view.width = w;
    s.view.height = h;
  }
  s.viewCtx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h), 0, 0);
  var ctx = s.ctx;
  function css(word) {
    return "rgb(" + (word & 255) + "," + ((word >>> 8) & 255) + "," + ((word >>> 16) & 255) + ")";
  }
  function bar(side, rx, ry, rw, rh, across) {
    if (rw <= 0 || rh <= 0) return;
    var g = across ? ctx.createLinearGradient(rx, 0, rx + rw, 0) : ctx.createLinearGradient(0, ry, 0, ry + rh);
    for (var i = 0; i < stops; ++i) g.addColorStop(i / (stops - 1), css(HEAPU32[(bars >> 2) + side * stops + i]));
    ctx.fillStyle = g;
    ctx.fillRect(rx, ry, rw, rh);
  }
  if (y > 0) {
    bar(0, 0, 0, dw, y, true);
    bar(1, 0, y + bh, dw, dh - y - bh, true);
  }
  if (x > 0) {
    bar(2, 0, 0, x, dh, false);
    bar(3, x + bw, 0, dw - x - bw, dh, false);
  }
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(s.view, 0, 0, w, h, x, y, bw, bh);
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

bool WebCanvas2d::Open(bool ownCanvas) { return page_canvas2d_open(ownCanvas ? 1 : 0) != 0; }

void WebCanvas2d::Show(const Framebuffer& frame, const WebLetterbox& box, int drawableWidth,
                       int drawableHeight) {
  if (frame.pixels.empty()) {
    return;
  }
  const int w = frame.width;
  const int h = frame.height;
  const int band = 16;  // rows or columns of the edge that colour a bar
  if (box.y > 0) {
    for (int i = 0; i < kBarStops; ++i) {
      const int x0 = w * i / kBarStops;
      const int x1 = w * (i + 1) / kBarStops;
      bars_[i] = Mean(frame, x0, 0, x1, band);
      bars_[kBarStops + i] = Mean(frame, x0, h - band, x1, h);
    }
  }
  if (box.x > 0) {
    for (int i = 0; i < kBarStops; ++i) {
      const int y0 = h * i / kBarStops;
      const int y1 = h * (i + 1) / kBarStops;
      bars_[2 * kBarStops + i] = Mean(frame, 0, y0, band, y1);
      bars_[3 * kBarStops + i] = Mean(frame, w - band, y0, w, y1);
    }
  }
  page_canvas2d_show(frame.pixels.data(), w, h, box.x, box.y, box.width, box.height, drawableWidth,
                     drawableHeight, bars_.data(), kBarStops);
}

}  // namespace engine
