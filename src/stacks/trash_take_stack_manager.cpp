/*
 * Throws away what the player carries while they stand in the zone, at most one object per
 * takePeriod. Thrown objects fly to the trash and go back to the pool on landing, without joining
 * its own stack, which a separate repeating call empties.
 */
#include "stacks/trash_take_stack_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "stacks/player_carry.h"
#include "stacks/typed_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrashTakeStackManager);

void TrashTakeStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "timeSinceLastStack", timer);
  Field(v, "takePeriod", takePeriod);
}

void TrashTakeStackManager::Start() {
  StackManager::Start();
  InvokeRepeating("TrayProduce", kFirstEmptying, kEmptyingPeriod, [this] { TrayProduce(); });
}

void TrashTakeStackManager::TrayProduce() {
  GameObject* obj = RemoveStack();
  if (!obj) return;
  if (Pool* pool = Pool::Instance()) pool->SendBack(obj);
}

void TrashTakeStackManager::OnTriggerFrameStay(Collider& other) {
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, other.gameObject());
  if (!rule) return;
  PlayerCarry* player = PlayerCarry::Find();
  if (!player) return;
  // A try that moves nothing does not restart the timer, so once the period is over the next
  // object carried goes at once. With takePeriod 0.1 and frames of 0.04 s, every third frame
  // throws one, as 0.12 exceeds 0.1.
  timer.Stay(*rule, {.station = takePeriod}, true, [&] { return ThrowFrom(*player); });
}

bool TrashTakeStackManager::ThrowFrom(PlayerCarry& player) {
  TypedStack& back = player.BackStack();
  if (back.hasStack()) {
    GameObject* obj = back.RemoveStack();
    if (!obj) return false;
    Throw(*obj);
    return true;
  }
  if (!player.hasFrontStack()) return false;
  GameObject* plate = player.RemoveFrontStack();
  if (!plate) return false;
  Throw(*plate);
  if (!player.hasFrontStack()) player.SetCarrying(false);
  return true;
}

void TrashTakeStackManager::Throw(GameObject& obj) {
  obj.SetParent(nullptr, true);
  ObjRef ref = &obj;
  // Running tweens are stopped before the jump starts; the other way round the jump would be
  // killed too. The callback holds an ObjRef because the object may be gone half a second later.
  world().tweens.KillTweensOf(obj);
  world().tweens.Jump(obj, gameObject().position(), kThrowHeight, 1, kThrowDuration).OnComplete([ref] {
    if (GameObject* o = ref.get(); o && Pool::Instance()) Pool::Instance()->SendBack(o);
  });
}

void TrashTakeStackManager::PotThrow(GameObject& pot) {
  Tweens& tweens = world().tweens;
  tweens.Jump(pot, gameObject().position(), kJumpHeight, 1, kJumpDuration);
  tweens.Scale(pot, kPotShrink, kJumpDuration);
  // Jump and shrink take 0.25 s, so the pot is destroyed 0.25 s after landing.
  gameObject().scene().Destroy(&pot, kPotGone);
}

}  // namespace bistro
