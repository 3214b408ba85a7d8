#include "window/gfx/frustum.h"

#include <cmath>

namespace bistro::gfx {

Frustum::Frustum(const Mat4& vp) {
  // Clip space keeps -w <= x, y, z <= w: each bound is the last row of the
  // matrix plus or minus one of the others.
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1), vp.at(3, 2) + sign * vp.at(row, 2)};
    float d = vp.at(3, 3) + sign * vp.at(row, 3);
    const float length = Length(n);
    if (length > 1e-12f) {
      n = n * (1 / length);
      d /= length;
    }
    planes_[i] = {n, d};
  }
}

bool Frustum::SphereVisible(Vec3 centre, float radius) const {
  for (const Plane& p : planes_)
    if (Dot(p.normal, centre) + p.d < -radius) return false;
  return true;
}

bool Frustum::UnitShapeVisible(const Mat4& model) const {
  // A corner of the cube is half of plus or minus each axis away from the
  // centre, so half the axes' lengths together bound it, sheared or not.
  const float radius = 0.5f * (Length({model.m[0], model.m[1], model.m[2]}) +
                               Length({model.m[4], model.m[5], model.m[6]}) +
                               Length({model.m[8], model.m[9], model.m[10]}));
  return SphereVisible(model.translation(), radius);
}

}  // namespace bistro::gfx
