/*
 * Implements the rotation and transform arithmetic behind Quat and Matrix4. Angles come in as
 * degrees and become half-angle quaternions; Matrix4::TRS turns a quaternion into matrix columns
 * by rotating the scaled axes. Both products apply the right operand first, so parent * child
 * takes a point from the child's space through the parent's. Nothing here normalises a quaternion,
 * so Rotate and ToEuler rely on unit input.
 */
#include "platform/core/Math.h"

namespace engine {

// Dividing the sine by the axis length lets the axis have any nonzero length; a zero axis gives
// the identity. For 90 degrees about (0, 2, 0), s is 0.7071 / 2 and y is 2 * s = 0.7071, the same
// as for a unit axis.
Quat Quat::AngleAxis(float degrees, Point3 axis) {
  const float len = axis.Length();
  if (len == 0.0F) {
    return {};
  }
  const float half = degrees * kDegToRad * 0.5F;
  const float s = std::sin(half) / len;
  return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::Euler(Point3 degrees) {
  // Applied about z, then x, then y.
  return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
         AngleAxis(degrees.z, {0, 0, 1});
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

// Expands q * v * q^-1 into two cross products, which equals a rotation only for a unit
// quaternion.
Point3 Quat::Rotate(Point3 v) const {
  const Point3 u{x, y, z};
  const Point3 t = Point3::Cross(u, v) * 2.0F;
  return v + t * w + Point3::Cross(u, t);
}

Point3 Quat::ToEuler() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  const float r12 = 2.0F * (y * z - w * x);
  const float r02 = 2.0F * (x * z + w * y);
  const float r22 = 1.0F - 2.0F * (x * x + y * y);
  const float r10 = 2.0F * (x * y + w * z);
  const float r11 = 1.0F - 2.0F * (x * x + z * z);
  // Rounding can carry the sine slightly past 1, where asin would return NaN.
  const float sx = Clamp(-r12, -1.0F, 1.0F);
  const float ax = std::asin(sx);
  float ay = 0.0F;
  float az = 0.0F;
  // Near 90 degrees about x, the y and z turns share an axis and the atan2 arguments shrink
  // towards zero, so only y is solved and z stays 0.
  if (std::fabs(sx) < 0.9999F) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Gimbal lock: put the whole turn on y.
    const float r00 = 1.0F - 2.0F * (y * y + z * z);
    const float r20 = 2.0F * (x * z - w * y);
    ay = std::atan2(-r20, r00);
  }
  return {ax / kDegToRad, ay / kDegToRad, az / kDegToRad};
}

Matrix4 Matrix4::TRS(Point3 t, const Quat& r, Point3 s) {
  Matrix4 out;
  const Point3 cx = r.Rotate({s.x, 0, 0});
  const Point3 cy = r.Rotate({0, s.y, 0});
  const Point3 cz = r.Rotate({0, 0, s.z});
  out.m[0] = cx.x;
  out.m[1] = cx.y;
  out.m[2] = cx.z;
  out.m[3] = 0;
  out.m[4] = cy.x;
  out.m[5] = cy.y;
  out.m[6] = cy.z;
  out.m[7] = 0;
  out.m[8] = cz.x;
  out.m[9] = cz.y;
  out.m[10] = cz.z;
  out.m[11] = 0;
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  out.m[15] = 1;
  return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0F;
      for (int k = 0; k < 4; ++k) {
        sum += m[k * 4 + r] * o.m[c * 4 + k];
      }
      out.m[c * 4 + r] = sum;
    }
  }
  return out;
}

Point3 Matrix4::MultiplyPoint(Point3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Point3 Matrix4::MultiplyVector(Point3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Inverts the upper 3x3 block by cofactors, then sends the translation through it negated. A zero
// determinant, as from a zero scale, returns the identity. With scale 2 and translation 4 on x,
// the inverse has 0.5 and -2: point 1 maps to 6, and 6 * 0.5 - 2 is 1.
Matrix4 Matrix4::InverseAffine() const {
  const float a = m[0];
  const float b = m[4];
  const float c = m[8];
  const float d = m[1];
  const float e = m[5];
  const float f = m[9];
  const float g = m[2];
  const float h = m[6];
  const float i = m[10];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix4 out;
  if (det == 0.0F) {
    return out;
  }
  const float inv = 1.0F / det;
  out.m[0] = (e * i - f * h) * inv;
  out.m[4] = (c * h - b * i) * inv;
  out.m[8] = (b * f - c * e) * inv;
  out.m[1] = (f * g - d * i) * inv;
  out.m[5] = (a * i - c * g) * inv;
  out.m[9] = (c * d - a * f) * inv;
  out.m[2] = (d * h - e * g) * inv;
  out.m[6] = (b * g - a * h) * inv;
  out.m[10] = (a * e - b * d) * inv;
  const Point3 t{m[12], m[13], m[14]};
  const Point3 it = out.MultiplyVector(t);
  out.m[12] = -it.x;
  out.m[13] = -it.y;
  out.m[14] = -it.z;
  return out;
}

}  // namespace engine
