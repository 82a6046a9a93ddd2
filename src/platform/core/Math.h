/*
 * Holds the plain value types that positions, rotations and transforms are computed with; the
 * longer Quat and Matrix4 operations are only declared here. Each default is a neutral value: zero
 * points, opaque white, the identity rotation and the identity matrix. Equality compares
 * components exactly, with no tolerance. Angles are in degrees at the interface and turned into
 * radians with kDegToRad.
 */
#pragma once
// Small value types of the engine: vectors, quaternions, matrices, colours and lerp.
#include <cmath>

namespace engine {

struct Point2 {
  float x = 0.0F;
  float y = 0.0F;
  constexpr Point2() = default;
  constexpr Point2(float px, float py) : x(px), y(py) {}
  constexpr Point2 operator+(Point2 o) const { return {x + o.x, y + o.y}; }
  constexpr Point2 operator-(Point2 o) const { return {x - o.x, y - o.y}; }
  constexpr Point2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Point2&) const = default;
};

struct Point3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  constexpr Point3() = default;
  constexpr Point3(float px, float py, float pz) : x(px), y(py), z(pz) {}
  constexpr Point3 operator+(Point3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Point3 operator-(Point3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Point3 operator-() const { return {-x, -y, -z}; }
  constexpr Point3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Point3& operator+=(Point3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Point3&) const = default;
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Point3 a, Point3 b) { return (a - b).Length(); }
  // Component-wise product.
  static constexpr Point3 Scale(Point3 a, Point3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped
  // gives (0, 0, -1).
  static constexpr Point3 Cross(Point3 a, Point3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float t) { return t < 0.0F ? 0.0F : (t > 1.0F ? 1.0F : t); }
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// lerp(a, b, t) = a + (b - a) * t with t clamped to [0, 1] first.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Each component clamps t through the scalar lerp, so t = 1.5 gives the same as t = 1.
constexpr Point2 lerp(Point2 a, Point2 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
constexpr Point3 lerp(Point3 a, Point3 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

struct Color {
  float r = 1.0F;
  float g = 1.0F;
  float b = 1.0F;
  float a = 1.0F;
  constexpr bool operator==(const Color&) const = default;
};

inline constexpr float kDegToRad = 0.017453292F;

// Unit quaternion; composes rotations, left-handed world (+x right, +y up, +z forward).
struct Quat {
  float w = 1.0F;
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;

  static Quat AngleAxis(float degrees, Point3 axis);
  // Angles in degrees, applied about z, then x, then y.
  static Quat Euler(Point3 degrees);
  [[nodiscard]] Point3 ToEuler() const;
  // The conjugate, which undoes the rotation only while the quaternion has unit length.
  [[nodiscard]] Quat Inverse() const { return {w, -x, -y, -z}; }
  [[nodiscard]] Point3 Rotate(Point3 v) const;
  Quat operator*(const Quat& o) const;
  // q and -q rotate alike yet compare unequal.
  bool operator==(const Quat&) const = default;
};

// Column-major affine 4x4 matrix: m[col * 4 + row].
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4 TRS(Point3 t, const Quat& r, Point3 s);
  Matrix4 operator*(const Matrix4& o) const;
  // Treats p as having w = 1, so the translation is added; the bottom row is not read and there is
  // no division by w.
  [[nodiscard]] Point3 MultiplyPoint(Point3 p) const;
  // Leaves the translation out: for directions and offsets.
  [[nodiscard]] Point3 MultiplyVector(Point3 v) const;
  [[nodiscard]] Matrix4 InverseAffine() const;
};

}  // namespace engine
