#pragma once
// Packed RGBA8 pixel arithmetic (0xAABBGGRR), two channels per 32-bit operation.
#include <cstdint>

#include "platform/core/Math.h"

namespace engine::pixel {

inline constexpr std::uint32_t kRedBlue = 0x00FF00FFU;
inline constexpr std::uint32_t kGreenAlpha = 0xFF00FF00U;

// 0..1 to 0..255, rounded; out of range (and not-a-number) values are clamped.
inline std::uint32_t ToByte(float v) {
  if (!(v > 0.0F)) {
    return 0U;
  }
  if (v >= 1.0F) {
    return 255U;
  }
  // Positive here, so adding a half rounds.
  return static_cast<std::uint32_t>(v * 255.0F + 0.5F);  // NOLINT(bugprone-incorrect-roundings)
}

inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8U) | (b << 16U) | (a << 24U);
}

inline std::uint32_t Alpha(std::uint32_t p) { return p >> 24U; }

// An opaque colour (alpha ignored).
inline std::uint32_t Opaque(Color c) { return Pack(ToByte(c.r), ToByte(c.g), ToByte(c.b), 255); }

// A colour with its alpha multiplied into the colour channels.
inline std::uint32_t Premultiplied(Color c) {
  const float a = Clamp01(c.a);
  return Pack(ToByte(c.r * a), ToByte(c.g * a), ToByte(c.b * a), ToByte(a));
}

// a + (b - a) * t / 256 per channel, t in 0..256.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
  const std::uint32_t s = 256U - t;
  const std::uint32_t rb = (((a & kRedBlue) * s + (b & kRedBlue) * t) >> 8U) & kRedBlue;
  const std::uint32_t ga = (((a >> 8U) & kRedBlue) * s + ((b >> 8U) & kRedBlue) * t) & kGreenAlpha;
  return rb | ga;
}

// Channel-wise product of two pixels (255 x 255 = 255).
inline std::uint32_t Modulate(std::uint32_t p, std::uint32_t t) {
  const std::uint32_t r = ((p & 0xFFU) * ((t & 0xFFU) + 1U)) >> 8U;
  const std::uint32_t g = (((p >> 8U) & 0xFFU) * (((t >> 8U) & 0xFFU) + 1U)) >> 8U;
  const std::uint32_t b = (((p >> 16U) & 0xFFU) * (((t >> 16U) & 0xFFU) + 1U)) >> 8U;
  const std::uint32_t a = ((p >> 24U) * ((t >> 24U) + 1U)) >> 8U;
  return Pack(r, g, b, a);
}

// Multiplies every channel by s / 256, s in 0..256.
inline std::uint32_t Scale(std::uint32_t p, std::uint32_t s) {
  return (((p & kRedBlue) * s) >> 8U & kRedBlue) | ((((p >> 8U) & kRedBlue) * s) & kGreenAlpha);
}

// A premultiplied source over the destination.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t src) {
  const std::uint32_t a = Alpha(src);
  return src + Scale(dst, 256U - (a + (a >> 7U)));
}

}  // namespace engine::pixel
