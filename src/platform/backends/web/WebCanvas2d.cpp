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
// RGBA words from one end to the other; drawn when `drawBars`. `rects`: `count` rectangles of
// the view (x0, y0, x1, y1) to copy and scale again, or none for the whole view.
EM_JS(void, page_canvas2d_show, (const void* pixels, int w, int h, int x, int y, int bw, int bh,
                                   int dw, int dh, const std::uint32_t* bars, int stops,
                                   int drawBars, const int* rects, int count), {
  var s = Module.page2d;
  if (s.canvas.width !== dw || s.canvas.height !== dh) {
    s.canvas.width = dw;
    s.canvas.height = dh;
  }
  if (s.view.width !== w || s.view.height !== h) {
    s.view.width = w;
    s.view.height = h;
  }
  var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
  var ctx = s.ctx;
  var r = [];
  for (var k = 0; k < count; ++k) {
    r.push(HEAP32.subarray((rects >> 2) + k * 4, (rects >> 2) + k * 4 + 4));
  }
  if (count === 0) {
    s.viewCtx.putImageData(image, 0, 0);
  } else {
    r.forEach(function (q) { s.viewCtx.putImageData(image, 0, 0, q[0], q[1], q[2] - q[0], q[3] - q[1]); });
  }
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
  if (drawBars && y > 0) {
    bar(0, 0, 0, dw, y, true);
    bar(1, 0, y + bh, dw, dh - y - bh, true);
  }
  if (drawBars && x > 0) {
    bar(2, 0, 0, x, dh, false);
    bar(3, x + bw, 0, dw - x - bw, dh, false);
  }
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  if (count === 0) {
    ctx.drawImage(s.view, 0, 0, w, h, x, y, bw, bh);
    return;
  }
  // Each rectangle again: every canvas pixel whose filter reads a changed pixel (the rectangle
  // grown by the filter's reach), scaled from a part of the view grown once more, so that the
  // pixels kept and the pixels drawn again meet without a seam.
  var reach = 8;
  var sx = bw / w;
  var sy = bh / h;
  r.forEach(function (q) {
    var cx0 = Math.max(0, q[0] - reach), cy0 = Math.max(0, q[1] - reach);
    var cx1 = Math.min(w, q[2] + reach), cy1 = Math.min(h, q[3] + reach);
    var fx0 = Math.max(0, cx0 - reach), fy0 = Math.max(0, cy0 - reach);
    var fx1 = Math.min(w, cx1 + reach), fy1 = Math.min(h, cy1 + reach);
    var dx0 = Math.floor(x + cx0 * sx), dy0 = Math.floor(y + cy0 * sy);
    var dx1 = Math.ceil(x + cx1 * sx), dy1 = Math.ceil(y + cy1 * sy);
    ctx.save();
    ctx.beginPath();
    ctx.rect(dx0, dy0, dx1 - dx0, dy1 - dy0);
    ctx.clip();
    ctx.drawImage(s.view, fx0, fy0, fx1 - fx0, fy1 - fy0, x + fx0 * sx, y + fy0 * sy,
                  (fx1 - fx0) * sx, (fy1 - fy0) * sy);
    ctx.restore();
  });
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
                       int drawableHeight, const Damage* changed) {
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
  // A new canvas size clears the canvas, and a new letterbox moves the view: all of it again.
  const bool sameBox = box.x == shownBox_.x && box.y == shownBox_.y &&
                       box.width == shownBox_.width && box.height == shownBox_.height &&
                       drawableWidth == shownWidth_ && drawableHeight == shownHeight_;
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
  const bool drawBars = count == 0 || bars_ != shownBars_;
  page_canvas2d_show(frame.pixels.data(), w, h, box.x, box.y, box.width, box.height, drawableWidth,
                     drawableHeight, bars_.data(), kBarStops, drawBars ? 1 : 0, rects_.data(),
                     count);
  shownBars_ = bars_;
  shownBox_ = box;
  shownWidth_ = drawableWidth;
  shownHeight_ = drawableHeight;
}

}  // namespace engine
