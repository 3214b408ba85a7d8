/*
 * Starts tweens on the note's own object and returns at once; the moves play out later.
 */
#include "economy/money.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/tween/local_jump.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Money);

void Money::MoveAreas(GameObject& area) {
  GameObject& note = gameObject();
  Tweens& tweens = world().tweens;
  note.SetParent(nullptr, true);
  tweens.Move(note, area.position(), kMoveSeconds).SetEase(Ease::Linear);
  tweens.Scale(note, 0.0f, kMoveSeconds).SetEase(Ease::Linear);
  // 0.6 s outlasts the 0.5 s tweens, so both can finish before the note goes.
  note.scene().Destroy(&note, kDestroyAfter);
}

void Money::MoveGivenArea(GameObject& area, float delay) {
  GameObject& note = gameObject();
  note.SetParent(&area, true);
  note.SetLocalRotation(Quat{});
  // Zero means the origin of `area` because the note was made its child above.
  JumpLocal(world().tweens, note, {0, 0, 0}, kJumpPower, kJumpSeconds, Ease::Linear).SetDelay(delay);
}

}  // namespace bistro
