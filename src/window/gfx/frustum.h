#pragma once
// What a camera can see, as six planes taken from its view-projection, for
// leaving out shapes that would be clipped away anyway. A software renderer
// transforms every vertex it is given, seen or not.
#include "platform/core/math.h"
#include "window/gfx/mat4.h"

namespace bistro::gfx {

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);

  // False only when the sphere lies wholly outside one of the planes.
  bool SphereVisible(Vec3 centre, float radius) const;
  // The same for a unit shape (a cube of side 1, or anything inside it,
  // centred on the origin) placed by `model`, by a sphere round it.
  bool UnitShapeVisible(const Mat4& model) const;

 private:
  struct Plane {
    Vec3 normal;  // unit length, pointing inside
    float d = 0;
  };
  Plane planes_[6];
};

}  // namespace bistro::gfx
