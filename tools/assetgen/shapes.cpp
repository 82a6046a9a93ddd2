#include "shapes.hpp"

#include <algorithm>

namespace ag {

namespace {

// Recentres a point list on its bounding box and scales it so the larger
// half-extent equals `half`.
std::vector<V2> fit(std::vector<V2> pts, float half) {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (V2 p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const V2 c{0.5f * (x0 + x1), 0.5f * (y0 + y1)};
  const float k = half / (0.5f * std::max(x1 - x0, y1 - y0));
  for (V2& p : pts) p = (p - c) * k;
  return pts;
}

std::vector<V2> heart_points() {
  std::vector<V2> pts;
  const int n = 160;
  for (int i = 0; i < n; ++i) {
    const float t = 2.0f * kPi * float(i) / float(n);
    const float s = std::sin(t);
    pts.push_back({16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                          2.0f * std::cos(3 * t) - std::cos(4 * t)});
  }
  return pts;
}

Sdf drop_shape() {
  const V2 c{0.0f, -0.3f};
  const float r = 0.66f;
  const V2 apex{0.0f, 0.98f};
  const float dist = length(apex - c);
  const float th = std::acos(r / dist);
  const V2 t1 = c + V2{r * std::sin(th), r * std::cos(th)};
  const V2 t2 = c + V2{-r * std::sin(th), r * std::cos(th)};
  return unite({circle(c, r), polygon({apex, t2, t1})});
}

Sdf flower_petals() {
  std::vector<Sdf> petals;
  for (int i = 0; i < 6; ++i)
    petals.push_back(circle(polar(0.56f, kPi / 2.0f + float(i) * kPi / 3.0f), 0.36f));
  return unite(std::move(petals));
}

Sdf spade_shape() {
  auto pts = fit(heart_points(), 0.82f);
  for (V2& p : pts) p = V2{p.x, -p.y + 0.16f};
  const Sdf stem = polygon({{-0.07f, -0.4f}, {0.07f, -0.4f}, {0.34f, -0.96f}, {-0.34f, -0.96f}});
  return unite({polygon(std::move(pts)), inflate(stem, 0.02f)});
}

Sdf bell_shape() {
  std::vector<V2> pts;
  const int n = 24;
  // Flared sides: x grows quadratically as the profile goes down.
  for (int i = 0; i <= n; ++i) {
    const float t = float(i) / float(n);
    pts.push_back({0.48f + 0.36f * t * t, 0.32f - 0.86f * t});
  }
  for (int i = n; i >= 0; --i) {
    const float t = float(i) / float(n);
    pts.push_back({-(0.48f + 0.36f * t * t), 0.32f - 0.86f * t});
  }
  return unite({
      polygon(std::move(pts)),
      circle({0.0f, 0.3f}, 0.48f),
      box({0.0f, -0.6f}, {0.92f, 0.1f}, 0.09f),
      circle({0.0f, -0.8f}, 0.2f),
      circle({0.0f, 0.84f}, 0.15f),
  });
}

Sdf sun_shape() {
  std::vector<Sdf> parts{circle({}, 0.56f)};
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * kPi / 4.0f + kPi / 2.0f;
    const V2 d = polar(1.0f, a), n{-d.y, d.x};
    parts.push_back(
        inflate(polygon({d * 0.93f, d * 0.68f + n * 0.19f, d * 0.68f - n * 0.19f}), 0.05f));
  }
  return unite(std::move(parts));
}

Sdf key_shape() {
  const Sdf head = subtract(circle({-0.62f, 0.0f}, 0.5f), circle({-0.62f, 0.0f}, 0.19f));
  const Sdf shaft = box({0.4f, 0.0f}, {0.66f, 0.17f}, 0.05f);
  const Sdf tooth1 = box({0.56f, -0.28f}, {0.11f, 0.22f}, 0.04f);
  const Sdf tooth2 = box({0.9f, -0.26f}, {0.12f, 0.24f}, 0.04f);
  return scaled(
      translate(rotated(unite({head, shaft, tooth1, tooth2}), deg(40.0f)), {-0.055f, 0.055f}),
      0.93f);
}

}  // namespace

Sdf heart_shape() { return polygon(fit(heart_points(), 0.95f)); }

Sdf house_shape() {
  const Sdf roof = inflate(polygon({{0.0f, 0.95f}, {0.98f, 0.02f}, {-0.98f, 0.02f}}), 0.03f);
  const Sdf body = box({0.0f, -0.45f}, {0.68f, 0.5f}, 0.04f);
  const Sdf chimney = box({0.52f, 0.56f}, {0.12f, 0.3f}, 0.03f);
  const Sdf door = box({0.0f, -0.62f}, {0.19f, 0.36f}, 0.06f);
  return subtract(unite({roof, body, chimney}), door);
}

Sdf note_shape() {
  const Sdf head1 = ellipse({-0.5f, -0.62f}, {0.36f, 0.27f}, deg(22.0f));
  const Sdf head2 = ellipse({0.5f, -0.44f}, {0.36f, 0.27f}, deg(22.0f));
  const Sdf stem1 = box({-0.25f, 0.06f}, {0.1f, 0.7f});
  const Sdf stem2 = box({0.75f, 0.22f}, {0.1f, 0.7f});
  const Sdf beam = polygon({{-0.35f, 0.46f}, {0.85f, 0.66f}, {0.85f, 0.96f}, {-0.35f, 0.76f}});
  return translate(unite({head1, head2, stem1, stem2, beam}), {-0.02f, 0.0f});
}

SymbolArt symbol_art(Symbol s) {
  switch (s) {
    case Symbol::Circle:
      return {circle({}, 0.86f), {}};
    case Symbol::Square:
      return {box({}, {0.76f, 0.76f}, 0.16f), {}};
    case Symbol::Triangle:
      return {inflate(polygon({{0.0f, 0.82f}, {0.9f, -0.74f}, {-0.9f, -0.74f}}), 0.08f), {}};
    case Symbol::Diamond:
      return {inflate(polygon({{0.0f, 0.96f}, {0.7f, 0.0f}, {0.0f, -0.96f}, {-0.7f, 0.0f}}), 0.03f),
              {}};
    case Symbol::Star:
      return {inflate(polygon(star_points(5, 0.98f, 0.44f, {0.0f, -0.06f})), 0.03f), {}};
    case Symbol::Heart:
      return {heart_shape(), {}};
    case Symbol::Hexagon:
      return {inflate(polygon(ngon(6, 0.86f)), 0.05f), {}};
    case Symbol::Plus:
      return {unite({box({}, {0.3f, 0.88f}, 0.08f), box({}, {0.88f, 0.3f}, 0.08f)}), {}};
    case Symbol::Moon:
      return {translate(subtract(circle({}, 0.9f), circle({0.45f, 0.24f}, 0.72f)), {0.04f, 0.0f}),
              {}};
    case Symbol::Ring:
      return {ring({}, 0.66f, 0.24f), {}};
    case Symbol::Arrow:
      return {inflate(polygon({{0.0f, 0.92f},
                               {0.86f, 0.04f},
                               {0.34f, 0.04f},
                               {0.34f, -0.9f},
                               {-0.34f, -0.9f},
                               {-0.34f, 0.04f},
                               {-0.86f, 0.04f}}),
                      0.04f),
              {}};
    case Symbol::Bolt:
      return {inflate(polygon({{0.02f, 0.96f},
                               {0.7f, 0.96f},
                               {0.26f, 0.2f},
                               {0.72f, 0.2f},
                               {-0.36f, -0.98f},
                               {-0.1f, -0.16f},
                               {-0.66f, -0.16f}}),
                      0.055f),
              {}};
    case Symbol::Drop:
      return {drop_shape(), {}};
    case Symbol::Flower:
      return {flower_petals(), circle({}, 0.32f)};
    case Symbol::Spade:
      return {spade_shape(), {}};
    case Symbol::House:
      return {house_shape(), {}};
    case Symbol::Bell:
      return {bell_shape(), {}};
    case Symbol::Note:
      return {note_shape(), {}};
    case Symbol::Sun:
      return {sun_shape(), {}};
    case Symbol::Key:
      return {key_shape(), {}};
  }
  return {circle({}, 0.8f), {}};
}

std::string_view symbol_name(Symbol s) {
  switch (s) {
    case Symbol::Circle:
      return "circle";
    case Symbol::Square:
      return "square";
    case Symbol::Triangle:
      return "triangle";
    case Symbol::Diamond:
      return "diamond";
    case Symbol::Star:
      return "star";
    case Symbol::Heart:
      return "heart";
    case Symbol::Hexagon:
      return "hexagon";
    case Symbol::Plus:
      return "plus";
    case Symbol::Moon:
      return "moon";
    case Symbol::Ring:
      return "ring";
    case Symbol::Arrow:
      return "arrow";
    case Symbol::Bolt:
      return "bolt";
    case Symbol::Drop:
      return "drop";
    case Symbol::Flower:
      return "flower";
    case Symbol::Spade:
      return "leaf";
    case Symbol::House:
      return "house";
    case Symbol::Bell:
      return "bell";
    case Symbol::Note:
      return "note";
    case Symbol::Sun:
      return "sun";
    case Symbol::Key:
      return "key";
  }
  return "?";
}

}  // namespace ag
