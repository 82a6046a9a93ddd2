// 2D vector maths and signed distance fields used to rasterise every shape.
// Shape space is y-up; a negative distance means "inside".
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace ag {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline float deg(float d) { return d * kPi / 180.0f; }

struct V2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline V2 operator*(float s, V2 a) { return {a.x * s, a.y * s}; }
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float length(V2 a) { return std::sqrt(dot(a, a)); }
inline V2 normalize(V2 a) {
  const float l = length(a);
  return l > 0.0f ? a * (1.0f / l) : V2{};
}
// Rotates counter-clockwise by `a` radians.
inline V2 rotate(V2 p, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
inline V2 polar(float r, float a) { return {r * std::cos(a), r * std::sin(a)}; }

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

using Sdf = std::function<float(V2)>;

// Primitives.
Sdf circle(V2 c, float r);
Sdf box(V2 c, V2 half, float round = 0.0f);
Sdf polygon(std::vector<V2> pts);
Sdf capsule(V2 a, V2 b, float r);
Sdf ellipse(V2 c, V2 radii, float angle = 0.0f);
Sdf ring(V2 c, float r, float thick);
// Arc of radius r from angle a0 to a1 (radians, CCW from +x), stroked with
// half-thickness `half` and round caps.
Sdf arc(V2 c, float r, float a0, float a1, float half);
// Filled triangle whose tip is at `tip`, pointing along `dir`.
Sdf arrow_head(V2 tip, V2 dir, float len, float half_width);
// Regular n-gon / star outlines, first vertex pointing up.
std::vector<V2> ngon(int n, float r, V2 c = {}, float start = kPi / 2.0f);
std::vector<V2> star_points(int n, float outer, float inner, V2 c = {});

// Combinators.
Sdf unite(std::initializer_list<Sdf> parts);
Sdf unite(std::vector<Sdf> parts);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf inflate(Sdf a, float r);
Sdf shell(Sdf a, float half);
Sdf band(Sdf a, float width);  // the inner rim of `a`, `width` deep
Sdf translate(Sdf a, V2 off);
Sdf rotated(Sdf a, float angle);
Sdf scaled(Sdf a, float s);
Sdf mirrored_x(Sdf a);

}  // namespace ag
