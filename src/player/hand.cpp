/*
 * Runs a looping scale punch on the object between OnEnable and OnDisable.
 */
#include "player/hand.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Hand);

void Hand::Describe(FieldVisitor& v) { Field(v, "initialLocalScale", initialLocalScale); }

void Hand::OnEnable() {
  pulse_ = world().tweens.PunchScale(gameObject(), {0.5f, 0.5f, 0.5f}, 1.0f, 0, 0.0f).SetLoops(-1);
}

void Hand::OnDisable() {
  world().tweens.Kill(pulse_);
  pulse_ = {};
  // The tween may stop mid-pulse, so the authored scale is put back.
  gameObject().SetLocalScale(initialLocalScale);
}

}  // namespace bistro
