// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Math.h"

#include <algorithm>

namespace platform {

Vec3 Quat::Rotate(const Vec3& v) const {
  // v' = q v q^-1, expanded.
  const float tx = 2.0f * (y * v.z - z * v.y);
  const float ty = 2.0f * (z * v.x - x * v.z);
  const float tz = 2.0f * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
          v.z + w * tz + (x * ty - y * tx)};
}

Quat Quat::FromEulerDegrees(const Vec3& e) {
  const float hx = e.x * kDegToRad * 0.5f, hy = e.y * kDegToRad * 0.5f, hz = e.z * kDegToRad * 0.5f;
  const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  if (e.x == 0.0f && e.y == 0.0f) return qz;
  return qy * qx * qz;
}

Vec3 Quat::ToEulerDegrees() const {
  if (IsAboutZOnly()) return {0, 0, WrapDegrees360(2.0f * std::atan2(z, w) * kRadToDeg)};
  // Rotation matrix R = Ry * Rx * Rz; the angles are read from its entries.
  const float m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
  const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
  const float m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx), ay, az;
  if (std::fabs(sx) < 0.99999f) {
    az = std::atan2(m10, m11);
    ay = std::atan2(m02, m22);
  } else {  // gimbal lock: fold the z turn into y
    az = 0;
    ay = std::atan2(-m20, m00);
  }
  return {WrapDegrees360(ax * kRadToDeg), WrapDegrees360(ay * kRadToDeg),
          WrapDegrees360(az * kRadToDeg)};
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 out;
  const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  out.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  out.m[0][1] = (2 * (xy + wz)) * s.x;
  out.m[0][2] = (2 * (xz - wy)) * s.x;
  out.m[0][3] = 0;
  out.m[1][0] = (2 * (xy - wz)) * s.y;
  out.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  out.m[1][2] = (2 * (yz + wx)) * s.y;
  out.m[1][3] = 0;
  out.m[2][0] = (2 * (xz + wy)) * s.z;
  out.m[2][1] = (2 * (yz - wx)) * s.z;
  out.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  out.m[2][3] = 0;
  out.m[3][0] = t.x;
  out.m[3][1] = t.y;
  out.m[3][2] = t.z;
  out.m[3][3] = 1;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      r.m[c][row] = m[0][row] * o.m[c][0] + m[1][row] * o.m[c][1] + m[2][row] * o.m[c][2] +
                    m[3][row] * o.m[c][3];
  return r;
}

Mat4 Mat4::AffineInverse() const {
  // Inverse of the 3x3 part by cofactors, then the translation.
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  if (std::fabs(det) < 1e-20f) det = det < 0 ? -1e-20f : 1e-20f;  // collapsed scale: avoid inf
  const float inv = 1.0f / det;
  const float i00 = A * inv, i01 = -(b * i - c * h) * inv, i02 = (b * f - c * e) * inv;
  const float i10 = B * inv, i11 = (a * i - c * g) * inv, i12 = -(a * f - c * d) * inv;
  const float i20 = C * inv, i21 = -(a * h - b * g) * inv, i22 = (a * e - b * d) * inv;
  // r.m[col][row]: row-major i_rc above.
  r.m[0][0] = i00; r.m[1][0] = i01; r.m[2][0] = i02;
  r.m[0][1] = i10; r.m[1][1] = i11; r.m[2][1] = i12;
  r.m[0][2] = i20; r.m[1][2] = i21; r.m[2][2] = i22;
  const float tx = m[3][0], ty = m[3][1], tz = m[3][2];
  r.m[3][0] = -(i00 * tx + i01 * ty + i02 * tz);
  r.m[3][1] = -(i10 * tx + i11 * ty + i12 * tz);
  r.m[3][2] = -(i20 * tx + i21 * ty + i22 * tz);
  return r;
}

}  // namespace platform
