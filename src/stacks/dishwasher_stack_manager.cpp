/*
 * Moves trays through the dishwasher by swapping pooled objects: an arriving tray goes back to the
 * pool and a fresh one jumps onto this stack from the same spot. Frame by frame, the trigger lets
 * the transfer timer decide when a visitor hands over a tray. Independently, a repeating call
 * takes the top tray off and has the clean pile produce one.
 */
#include "stacks/dishwasher_stack_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/physics/collider.h"
#include "stacks/player_carry.h"
#include "stacks/trash_food_take_manager.h"
#include "stacks/tray_behavior.h"
#include "stacks/tray_carrier.h"
#include "stacks/tray_looks.h"
#include "stacks/tray_stack_manager.h"
#include "stacks/typed_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(DishwasherStackManager);

void DishwasherStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "trashFood", trashFood);
  Field(v, "trayStackManager", trayStackManager);
  Field(v, "timeSinceLastStack", timer);
  Field(v, "takePeriod", takePeriod);
  Field(v, "dirtyMat", dirtyMat);
  Field(v, "isDirty", isDirty);
}

void DishwasherStackManager::Start() {
  StackManager::Start();
  // Without a TrayLooks in the scene, dirtyMat keeps the value it was loaded with.
  if (TrayLooks* looks = TrayLooks::First(gameObject().scene())) dirtyMat = looks->ReturnDirty();
  InvokeRepeating("TrayProduce", kFirstWash, kWashPeriod, [this] { TrayProduce(); });
}

void DishwasherStackManager::TrayProduce() {
  GameObject* tray = RemoveStack();
  if (!tray) return;
  if (Pool* pool = Pool::Instance()) pool->SendBack(tray);
  // The tray is already off the stack, so the target position is the slot it has just left: with
  // three trays before the wash, the clean one starts from slot index 2.
  if (TrayStackManager* pile = trayStackManager.get()) pile->TrayProduce(GetTargetStackPos());
}

void DishwasherStackManager::OnTriggerFrameStay(Collider& other) {
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, body);
  if (!rule) return;
  if (rule->tag == Tags::kPlayer) {
    PlayerCarry* player = PlayerCarry::Find();
    if (!player) return;
    TypedStack& back = player->BackStack();
    // The player's back stack also carries boxes, so only a stack typed as trays may hand anything
    // over.
    timer.Stay(*rule, {.station = takePeriod}, back.collectedType == PoolTypes::Tray,
               [&] { return TakeFromPlayer(back); });
    return;
  }
  TrayCarrier* carrier = TrayCarrier::On(body);
  TypedStack* stack = carrier ? carrier->TrayStack() : nullptr;
  // A dish carrier without its stack still runs the timer.
  timer.Stay(*rule, {.station = takePeriod}, true, [&] { return stack && TakeFromHelper(*stack); });
}

// Looks at the top tray before removing it, since a refused tray has to stay where it is. Returns
// whether a tray was taken.
bool DishwasherStackManager::TakeFromPlayer(TypedStack& back) {
  GameObject* tray = back.top();
  TrayBehavior* behavior = tray ? tray->GetComponent<TrayBehavior>() : nullptr;
  // A clean tray stays on the player.
  if (!behavior || !behavior->isDirty) return false;
  back.RemoveStack();
  // Read before the tray returns to the pool, because the replacement has to start its jump from
  // here.
  Vec3 from = tray->position();
  if (Pool* pool = Pool::Instance()) pool->SendBack(tray);
  Receive(from, true);
  return true;
}

// Unlike the player's, a helper's tray is taken whether dirty or clean, and its state is carried
// over to the replacement through isDirty.
bool DishwasherStackManager::TakeFromHelper(TypedStack& stack) {
  GameObject* tray = stack.RemoveStack();
  if (!tray) return false;
  TrayBehavior* behavior = tray->GetComponent<TrayBehavior>();
  isDirty = behavior && behavior->isDirty;
  Vec3 from = tray->position();
  if (Pool* pool = Pool::Instance()) pool->SendBack(tray);
  Receive(from, isDirty);
  return true;
}

void DishwasherStackManager::Receive(Vec3 from, bool dirty) {
  // DirtyTray works on the top of the stack, so it may run only once the new tray is there; if
  // AddStack gave none, it would mark an older tray.
  if (!AddStack(PoolTypeName(PoolTypes::Tray), from, kJumpHeight, true, false)) return;
  if (dirty) DirtyTray(dirtyMat, true);
}

}  // namespace bistro
