#pragma once
// Collider components. A collider takes part in the physics world while it is
// enabled on an active object; its world shape follows the object's world
// position, rotation and scale.
#include "platform/physics/geometry.h"
#include "platform/core/scene.h"

namespace bistro {

class Physics;
class Rigidbody;

// An object's world placement, gathered in one walk up the hierarchy.
struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  Vec3 TransformPoint(Vec3 local) const { return position + rotation * Scale(scale, local); }
};
Placement WorldPlacement(const GameObject& o);

class Collider : public Component {
 public:
  // Lets fields hold a reference to any kind of collider.
  static constexpr std::string_view kTypeName = "Collider";

  Collider() = default;
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{};  // local to the object

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape where the object stands now.
  Shape WorldShape() const { return ShapeAt(WorldPlacement(gameObject())); }
  virtual Shape ShapeAt(const Placement& p) const = 0;
  // World axis-aligned bounds of the shape.
  Bounds bounds() const { return BoundsOf(WorldShape()); }

  // The nearest Rigidbody on this object or above it.
  Rigidbody* attachedRigidbody() const;
  // A character mover's capsule: always solid, always a body.
  bool isCharacter() const { return character_; }
  // Taking part in the physics world right now.
  bool registered() const { return registered_; }

 protected:
  bool character_ = false;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;  // the world this collider is known to
  int linkIndex_ = -1;
  int proxy_ = -1;  // its entry in the physics world while registered
  bool registered_ = false;
};

class BoxCollider : public Collider {
  BISTRO_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
  void Describe(FieldVisitor& v) override;
  Shape ShapeAt(const Placement& p) const override;
};

class SphereCollider : public Collider {
  BISTRO_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  void Describe(FieldVisitor& v) override;
  Shape ShapeAt(const Placement& p) const override;
};

class CapsuleCollider : public Collider {
  BISTRO_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // 0 = x, 1 = y, 2 = z
  void Describe(FieldVisitor& v) override;
  Shape ShapeAt(const Placement& p) const override;
};

// A capsule of total `height` along the world direction `axis` (unit).
Capsule MakeCapsule(Vec3 center, Vec3 axis, float radius, float height);

}  // namespace bistro
