/*
 * Starts an endless scale tween on a zone's marker, if it has one.
 */
#include "economy/ownership_idle.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(OwnershipIdle1);

void OwnershipIdle1::Describe(FieldVisitor& v) { Field(v, "uiIdle", uiIdle); }

void OwnershipIdle1::Start() {
  GameObject* marker = uiIdle.get();
  if (!marker) return;
  // The target builds on the marker's own scale: authored at 2, it swings between 2 and 2.2.
  world()
      .tweens.Scale(*marker, marker->localScale() * kSwell, kHalfBreath)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace bistro
