#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CharacterController);

namespace {

constexpr int kMaxSubsteps = 32;
constexpr int kPushPasses = 4;

CollisionFlags Classify(Vec3 push) {
  Vec3 n = Normalized(push);
  if (n.y > 0.7f) return CollisionFlags::Below;
  if (n.y < -0.7f) return CollisionFlags::Above;
  return CollisionFlags::Sides;
}

}  // namespace

void CharacterController::Describe(FieldVisitor& v) {
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "center", center);
  Field(v, "skinWidth", skinWidth);
}

Capsule CharacterController::CapsuleAt(const Placement& p, float inflate) const {
  // The mover stays upright whatever the object's turn; only its centre turns.
  float r = std::fabs(radius) * std::max(std::fabs(p.scale.x), std::fabs(p.scale.z));
  float h = std::fabs(height) * std::fabs(p.scale.y);
  Capsule c = MakeCapsule(p.TransformPoint(center), Vec3::Up(), r, h);
  c.radius += inflate;
  return c;
}

Shape CharacterController::ShapeAt(const Placement& p) const { return CapsuleAt(p, 0); }

CollisionFlags CharacterController::Move(Vec3 displacement) {
  flags_ = CollisionFlags::None;
  if (!isActiveAndEnabled()) return flags_;
  GameObject& self = gameObject();
  const Placement start = WorldPlacement(self);
  const Capsule body = CapsuleAt(start, std::max(skinWidth, 0.0f));
  // The capsule relative to the object's origin, so it can be placed anywhere.
  const Vec3 offA = body.a - start.position, offB = body.b - start.position;
  auto capsuleAt = [&](Vec3 pos) { return Capsule{pos + offA, pos + offB, body.radius}; };

  solids_.clear();
  World& w = self.scene().world();
  {
    const Vec3 end = start.position + displacement;
    Bounds region = BoundsOf(capsuleAt(start.position)).Union(BoundsOf(capsuleAt(end)));
    w.physics.GatherSolids(region, self, solids_);
  }

  // Short steps, so a fast mover cannot pass through a thin wall.
  const float stride = std::max(body.radius * 0.5f, 0.01f);
  const int steps = std::clamp(static_cast<int>(std::ceil(Length(displacement) / stride)), 1, kMaxSubsteps);
  const Vec3 step = displacement / static_cast<float>(steps);

  Vec3 pos = start.position;
  Vec3 push;
  for (int s = 0; s < steps; ++s) {
    Vec3 before = pos;
    pos += step;
    bool clear = solids_.empty();
    for (int pass = 0; pass < kPushPasses && !clear; ++pass) {
      clear = true;
      for (const Shape& solid : solids_) {
        if (!Depenetrate(capsuleAt(pos), solid, push)) continue;
        pos += push;
        flags_ = flags_ | Classify(push);
        clear = false;
      }
    }
    if (!clear) {
      // Pushing out of one solid ran into another: check whether it is
      // wedged, and if so stay where the last step left it.
      bool wedged = false;
      const float tolerance = std::max(skinWidth, 0.0f) * 0.5f;
      for (const Shape& solid : solids_)
        if (Depenetrate(capsuleAt(pos), solid, push) && Length(push) > tolerance) wedged = true;
      if (wedged) {
        pos = before;
        break;
      }
    }
  }

  self.SetPosition(pos);
  const GameTime& t = w.time;
  const float dt = t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
  velocity_ = dt > 0 ? (pos - start.position) / dt : Vec3{};
  return flags_;
}

}  // namespace bistro
