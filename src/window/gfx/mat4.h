#pragma once
// Column-major 4x4 matrices, laid out as OpenGL reads them.
#include "platform/core/math.h"

namespace bistro::gfx {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t);
  static Mat4 Scaling(Vec3 s);
  static Mat4 Rotation(Quat q);
  // Translation * rotation * scale: a scene object's local placement.
  static Mat4 Placement(Vec3 position, Quat rotation, Vec3 scale);
  // Right-handed view looking from `eye` at `target`.
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  Vec3 translation() const { return {m[12], m[13], m[14]}; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);

// x, y, z and w of `m * (p, 1)`.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};
Vec4 Transform(const Mat4& m, Vec3 p);

}  // namespace bistro::gfx
