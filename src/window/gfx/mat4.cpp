/*
 * Builds the matrices that place shapes and the camera, and applies them to points. Vectors are
 * columns, so in a * b it is b that acts first. The builders start from the identity a new Mat4
 * holds and overwrite just the elements that differ.
 */
#include "window/gfx/mat4.h"

#include <cmath>

namespace bistro::gfx {

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = s;
    }
  return r;
}

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::Rotation(Quat q) {
  // The same rotation as Quat * Vec3, column by column.
  Vec3 x = q * Vec3{1, 0, 0};
  Vec3 y = q * Vec3{0, 1, 0};
  Vec3 z = q * Vec3{0, 0, 1};
  Mat4 r;
  r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
  r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
  r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
  return r;
}

Mat4 Mat4::Placement(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = Rotation(rotation);
  // Scaling the rotation's columns equals multiplying by the scale on the right, so it acts along
  // the object's own axes before the turn.
  for (int i = 0; i < 3; ++i) {
    r.m[i] *= scale.x;
    r.m[4 + i] *= scale.y;
    r.m[8 + i] *= scale.z;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  // `target` must differ from `eye`, and `up` must not be parallel to the view, or the cross
  // product below has no direction.
  Vec3 f = Normalized(target - eye);
  Vec3 s = Normalized(Cross(f, up));
  Vec3 u = Cross(s, f);
  Mat4 r;
  r.m[0] = s.x, r.m[4] = s.y, r.m[8] = s.z;
  r.m[1] = u.x, r.m[5] = u.y, r.m[9] = u.z;
  r.m[2] = -f.x, r.m[6] = -f.y, r.m[10] = -f.z;
  // Minus the eye's position along each camera axis, so the eye itself maps to the origin.
  r.m[12] = -Dot(s, eye);
  r.m[13] = -Dot(u, eye);
  r.m[14] = Dot(f, eye);
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  Mat4 r;
  r.m[0] = t / aspect;
  r.m[5] = t;
  r.m[10] = (f + n) / (n - f);
  // Makes w equal -z, positive in front of the camera. With n = 1 and f = 3, z = -1 gives depth
  // -1/1 = -1 and z = -3 gives 3/3 = 1.
  r.m[11] = -1;
  r.m[14] = 2 * f * n / (n - f);
  r.m[15] = 0;
  return r;
}

// Leaves out the bottom row and the divide by w, so a projected point needs Transform instead.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Transform(const Mat4& m, Vec3 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14], m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}

}  // namespace bistro::gfx
