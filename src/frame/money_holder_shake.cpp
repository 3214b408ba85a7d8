/*
 * Shakes the object's position for half a second, first killing its running tweens so that
 * repeated calls restart the shake instead of stacking.
 */
#include "frame/money_holder_shake.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyHolderShake);

void MoneyHolderShake::ShakeIt() {
  gameObject().scene().world().tweens.KillTweensOf(gameObject());
  gameObject().scene().world().tweens.ShakePosition(gameObject(), kSeconds, {kStrength, kStrength, kStrength}, kVibrato, kRandomness, true);
}

}  // namespace bistro
