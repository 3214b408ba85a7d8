/*
 * Gives collider components their world shapes and ties them to a physics world. Enabling
 * registers a collider, disabling unregisters it, and destruction makes the world forget it, with
 * physics_ as the link that says whether there is a world to tell. Each ShapeAt combines a
 * placement with the collider's local fields, taking sizes as absolute values so that mirrored
 * objects keep valid shapes.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(BoxCollider);
BISTRO_REGISTER_COMPONENT(SphereCollider);
BISTRO_REGISTER_COMPONENT(CapsuleCollider);

Placement WorldPlacement(const GameObject& o) {
  Placement local{o.localPosition(), o.localRotation(), o.localScale()};
  if (!o.parent()) return local;
  Placement up = WorldPlacement(*o.parent());
  // The local position passes through the parent's whole placement: under a parent at x = 10 with
  // scale 2, a child at x = 1 lands at 12. Scales multiply per component, so a turned child of an
  // unevenly scaled parent is not sheared.
  return {up.TransformPoint(local.position), up.rotation * local.rotation, Scale(up.scale, local.scale)};
}

Capsule MakeCapsule(Vec3 center, Vec3 axis, float radius, float height) {
  // Height 2 and radius 0.5 put the cap centres 0.5 either side of the middle. A height below the
  // diameter clamps to zero, leaving a sphere of the given radius.
  float half = std::max(height * 0.5f - radius, 0.0f);
  return {center - axis * half, center + axis * half, radius};
}

// ------------------------------------------------------------------ Collider

Collider::~Collider() {
  if (physics_) physics_->Forget(*this, false, false);
}

void Collider::Describe(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger);
  Field(v, "center", center);
}

void Collider::OnEnable() {
  Physics& p = gameObject().scene().world().physics;
  // A collider links to one physics world at a time, so it leaves the old one before joining
  // another.
  if (physics_ && physics_ != &p) physics_->Forget(*this, false);
  p.Register(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (physics_) physics_->Forget(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// ------------------------------------------------------------------- shapes

void BoxCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  Field(v, "size", size);
}

Shape BoxCollider::ShapeAt(const Placement& p) const {
  Vec3 half = Scale(size, p.scale) * 0.5f;
  // Size 2 under scale -3 gives a half extent of -3 before this, and half extents must not be
  // negative.
  half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  return MakeObb(p.TransformPoint(center), p.rotation, half);
}

void SphereCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  Field(v, "radius", radius);
}

Shape SphereCollider::ShapeAt(const Placement& p) const {
  // A sphere cannot stretch unevenly, so it takes the largest scale: radius 0.5 under (1, 3, 2)
  // becomes 1.5.
  float s = std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
  return Sphere{p.TransformPoint(center), std::fabs(radius) * s};
}

void CapsuleCollider::Describe(FieldVisitor& v) {
  Collider::Describe(v);
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "direction", direction);
}

Shape CapsuleCollider::ShapeAt(const Placement& p) const {
  // Keeps an out-of-range field value from indexing past the arrays below.
  const int d = std::clamp(direction, 0, 2);
  const float s[3] = {std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)};
  const Vec3 local[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  // The radius spreads with the larger of the two cross-section scales.
  float r = std::fabs(radius) * std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  // Height follows only the capsule's own axis. Upright with radius 0.5, height 2 and scale (2, 1,
  // 3), r is 1.5 and h is 2, which MakeCapsule turns into a sphere.
  float h = std::fabs(height) * s[d];
  return MakeCapsule(p.TransformPoint(center), p.rotation * local[d], r, h);
}

}  // namespace bistro
