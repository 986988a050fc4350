// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small 3D math for the scene graph: vectors, quaternions and affine 4x4 matrices.
// Euler angles are in degrees and follow the order z, then x, then y (q = qy * qx * qz),
// so a 2D rotation lives entirely in z and a mirror is a half turn about y.
#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  Vec3 Rotate(const Vec3& v) const;
  static Quat FromEulerDegrees(const Vec3& euler);
  // Euler angles in degrees, each in [0, 360).
  Vec3 ToEulerDegrees() const;
  // True when the rotation is about z only (the common 2D case, with a fast read-back).
  bool IsAboutZOnly() const { return x == 0.0f && y == 0.0f; }
};

// Column-major affine matrix; m[col][row].
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(const Vec3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
  Mat4 AffineInverse() const;
};

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// Wraps an angle in degrees into [0, 360).
inline float WrapDegrees360(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace platform
