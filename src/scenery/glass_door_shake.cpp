/*
 * Starts an endless shake on the referenced door and stops it again, doing nothing when the
 * reference is empty.
 */
#include "scenery/glass_door_shake.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(GlassDoorShake);

void GlassDoorShake::ShakeDoor() {
  GameObject* door = glassDoor.get();
  if (!door) return;
  world()
      .tweens.ShakePosition(*door, 1.0f, {0.1f, 0.1f, 0.1f}, 10, 0.0f, true)
      .SetLoops(-1, LoopType::Yoyo)
      .SetEase(Ease::InOutSine);
}

void GlassDoorShake::KillDoor() {
  // Ends every tween on the door, not just the shake.
  if (GameObject* door = glassDoor.get()) world().tweens.KillTweensOf(*door);
}

}  // namespace bistro
