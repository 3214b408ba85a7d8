#pragma once
// The character mover: an upright capsule moved by a displacement that slides
// along solid colliders instead of entering them. It is a body, and its
// capsule is what trigger zones see of it.
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace bistro {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(f)) != 0;
}

class CharacterController : public Collider {
  BISTRO_COMPONENT(CharacterController)
 public:
  CharacterController() { character_ = true; }

  float radius = 0.5f;
  float height = 2.0f;
  // Gap the mover keeps from solids, so resting against a wall is not
  // touching it.
  float skinWidth = 0.08f;
  // `center` (inherited) is the capsule's centre, local to the object.

  void Describe(FieldVisitor& v) override;
  Shape ShapeAt(const Placement& p) const override;

  // Moves the object by `displacement`, then out of any solid it ran into;
  // what is left of the motion slides along the obstacle. Triggers do not
  // block. Reports which sides were hit.
  CollisionFlags Move(Vec3 displacement);

  // The motion the last Move actually made, per second of the step it ran in.
  Vec3 velocity() const { return velocity_; }
  Vec3 position() const { return gameObject().position(); }
  bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }

 private:
  Capsule CapsuleAt(const Placement& p, float inflate) const;

  Vec3 velocity_{};
  CollisionFlags flags_ = CollisionFlags::None;
  std::vector<Shape> solids_;  // kept for its capacity
};

}  // namespace bistro
