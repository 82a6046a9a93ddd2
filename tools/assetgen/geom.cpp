/*
 * Builds closures that measure the signed distance from a point to a shape, and combinators that
 * wrap such closures into new ones. Nothing is drawn here: callers compose a tree of functions
 * once, and the canvas code then evaluates the whole tree at each pixel. Parameters are captured
 * by value, so a shape outlives the locals it was built from. Joining by min or max keeps the sign
 * right but can understate the distance away from the edge.
 */
#include "geom.hpp"

#include <algorithm>
#include <utility>

namespace ag {

Sdf circle(V2 c, float r) {
  return [=](V2 p) { return length(p - c) - r; };
}

// `half` already includes the rounding: the box is shrunk by `round` and grown back, so the
// extents hold. With half {1, 1} and round 0.2, the point (1, 0) gives q = (0.2, -0.8) and a
// distance of 0.2 - 0.2 = 0.
Sdf box(V2 c, V2 half, float round) {
  return [=](V2 p) {
    const V2 q{std::abs(p.x - c.x) - half.x + round, std::abs(p.y - c.y) - half.y + round};
    const V2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(o) + std::min(std::max(q.x, q.y), 0.0f) - round;
  };
}

Sdf polygon(std::vector<V2> pts) {
  return [v = std::move(pts)](V2 p) {
    const std::size_t n = v.size();
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const V2 e = v[j] - v[i];
      const V2 w = p - v[i];
      const V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
      d = std::min(d, dot(b, b));
      const bool c1 = p.y >= v[i].y;
      const bool c2 = p.y < v[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      // Each edge crossed by a horizontal ray from p flips the sign, so either winding order
      // works. The >= and < pair counts a shared vertex once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf capsule(V2 a, V2 b, float r) {
  return [=](V2 p) {
    const V2 pa = p - a, ba = b - a;
    const float h = clamp01(dot(pa, ba) / dot(ba, ba));
    return length(pa - ba * h) - r;
  };
}

Sdf ellipse(V2 c, V2 radii, float angle) {
  // Scaled-circle approximation; accurate enough near the edge for
  // anti-aliasing and thin outlines on mildly eccentric ellipses.
  const float m = std::min(radii.x, radii.y);
  return [=](V2 p) {
    const V2 q = rotate(p - c, -angle);
    return (length({q.x / radii.x, q.y / radii.y}) - 1.0f) * m;
  };
}

Sdf ring(V2 c, float r, float thick) {
  return [=](V2 p) { return std::abs(length(p - c) - r) - thick; };
}

Sdf arc(V2 c, float r, float a0, float a1, float half) {
  const float mid = 0.5f * (a0 + a1);
  const float ap = 0.5f * (a1 - a0);
  const V2 sc{std::sin(ap), std::cos(ap)};
  return [=](V2 p) {
    // Turns the middle of the arc onto +y and folds the halves together, so one end point serves
    // for both ends.
    V2 q = rotate(p - c, kPi / 2.0f - mid);
    q.x = std::abs(q.x);
    const float d = (sc.y * q.x > sc.x * q.y) ? length(q - sc * r) : std::abs(length(q) - r);
    return d - half;
  };
}

Sdf arrow_head(V2 tip, V2 dir, float len, float half_width) {
  const V2 d = normalize(dir);
  const V2 n{-d.y, d.x};
  const V2 base = tip - d * len;
  return polygon({tip, base + n * half_width, base - n * half_width});
}

std::vector<V2> ngon(int n, float r, V2 c, float start) {
  std::vector<V2> pts;
  for (int i = 0; i < n; ++i) pts.push_back(c + polar(r, start + 2.0f * kPi * float(i) / float(n)));
  return pts;
}

std::vector<V2> star_points(int n, float outer, float inner, V2 c) {
  std::vector<V2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    const float a = kPi / 2.0f + kPi * float(i) / float(n);
    pts.push_back(c + polar(i % 2 == 0 ? outer : inner, a));
  }
  return pts;
}

Sdf unite(std::vector<Sdf> parts) {
  return [ps = std::move(parts)](V2 p) {
    // An empty list stays at this value, which is outside everywhere.
    float d = 1e9f;
    for (const auto& s : ps) d = std::min(d, s(p));
    return d;
  };
}

Sdf unite(std::initializer_list<Sdf> parts) { return unite(std::vector<Sdf>(parts)); }

Sdf subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}

Sdf intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}

Sdf inflate(Sdf a, float r) {
  return [=](V2 p) { return a(p) - r; };
}

Sdf shell(Sdf a, float half) {
  return [=](V2 p) { return std::abs(a(p)) - half; };
}

Sdf band(Sdf a, float width) {
  return [=](V2 p) {
    const float d = a(p);
    return std::max(d, -d - width);
  };
}

Sdf translate(Sdf a, V2 off) {
  return [=](V2 p) { return a(p - off); };
}

Sdf rotated(Sdf a, float angle) {
  return [=](V2 p) { return a(rotate(p, -angle)); };
}

Sdf scaled(Sdf a, float s) {
  // The result is multiplied back by s, which must be positive; otherwise outlines and edge
  // smoothing would change width with the scale.
  return [=](V2 p) { return a(p * (1.0f / s)) * s; };
}

Sdf mirrored_x(Sdf a) {
  return [=](V2 p) { return a({-p.x, p.y}); };
}

}  // namespace ag
