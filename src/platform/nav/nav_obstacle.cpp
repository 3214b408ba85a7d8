/*
 * Registers the obstacle with the world's Navigation while enabled and works out its footprint,
 * which is read at placing, so a later move or resize counts only once it is placed again.
 */
#include "platform/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(NavObstacle);

NavObstacle::~NavObstacle() {
  if (nav_) nav_->RemoveObstacle(*this);
}

void NavObstacle::Describe(FieldVisitor& v) {
  Field(v, "shape", shape);
  Field(v, "center", center);
  Field(v, "size", size);
  Field(v, "radius", radius);
  Field(v, "height", height);
}

void NavObstacle::OnEnable() { gameObject().scene().world().navigation.AddObstacle(*this); }
void NavObstacle::OnDisable() {
  if (nav_) nav_->RemoveObstacle(*this);
}
void NavObstacle::OnDestroy() {
  if (nav_) nav_->RemoveObstacle(*this);
}

NavObstacle::Footprint NavObstacle::WorldFootprint() const {
  const Placement p = WorldPlacement(gameObject());
  const Vec3 s{std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)};
  Footprint f;
  f.center = p.TransformPoint(center);
  const Vec3 forward = p.rotation * Vec3{0, 0, 1};
  // Only the turn about the vertical is kept and any tilt is dropped: a forward of (1, 0, 0) gives
  // a yaw of pi/2.
  f.yaw = std::atan2(forward.x, forward.z);
  if (shape == NavObstacleShape::Cylinder) {
    // The larger horizontal scale keeps the footprint round: radius 0.5 at scale (2, 1, 3) gives
    // 1.5.
    const float r = std::max(radius, 0.0f) * std::max(s.x, s.z);
    f.halfExtents = {r, std::max(height, 0.0f) * s.y * 0.5f, r};
    f.cylinder = true;
  } else {
    f.halfExtents = {std::fabs(size.x) * s.x * 0.5f, std::fabs(size.y) * s.y * 0.5f, std::fabs(size.z) * s.z * 0.5f};
  }
  return f;
}

}  // namespace bistro
