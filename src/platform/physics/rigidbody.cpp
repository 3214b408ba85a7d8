/*
 * Ties a Rigidbody's registration to enabling, disabling and destruction, always using the physics
 * of the world its object is in.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/component_registry.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Rigidbody);

Rigidbody::~Rigidbody() {
  if (physics_) physics_->Unregister(*this, false);
}

void Rigidbody::Describe(FieldVisitor& v) { Field(v, "isKinematic", isKinematic); }

void Rigidbody::OnEnable() {
  Physics& p = gameObject().scene().world().physics;
  // The object may have changed worlds since it registered, so the old registration goes first.
  if (physics_ && physics_ != &p) physics_->Unregister(*this);
  p.Register(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace bistro
