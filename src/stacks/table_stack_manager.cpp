/*
 * Hands a table's dirty trays to whoever stands in its zone, at most one per collect period of
 * that carrier. Start looks above the table for the dirty look and keeps a handle to its holder.
 * Each frame stay finds the visitor's carry stack and lets the timer decide when GiveTray runs.
 */
#include "stacks/table_stack_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/physics/collider.h"
#include "stacks/player_carry.h"
#include "stacks/tray_carrier.h"
#include "stacks/tray_looks.h"
#include "stacks/typed_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TableStackManager);

void TableStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "timeSinceLastStack", timer);
  Field(v, "dirtTray", dirtTray);
}

void TableStackManager::Start() {
  StackManager::Start();
  TrayLooks* looks = TrayLooks::Above(gameObject());
  if (!looks) return;
  // TrayLooks is not itself a Component, so the cast finds the object behind it. The result is
  // used unchecked: whatever implements TrayLooks must be a component.
  owner_.handle = dynamic_cast<Component*>(looks)->handle();
  dirtTray = looks->ReturnDirty();
}

TrayLooks* TableStackManager::tableOwnerShip() const {
  Component* c = owner_.get();
  return c ? dynamic_cast<TrayLooks*>(c) : nullptr;
}

void TableStackManager::OnTriggerFrameStay(Collider& other) {
  // An empty table keeps its timer where it is.
  if (stacks.empty()) return;
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, body);
  if (!rule) return;
  TypedStack* stack = nullptr;
  if (rule->tag == Tags::kPlayer) {
    if (PlayerCarry* player = PlayerCarry::Find()) stack = &player->BackStack();
  } else if (TrayCarrier* carrier = TrayCarrier::On(body)) {
    stack = carrier->TrayStack();
  }
  if (!stack) return;
  timer.Stay(*rule, {.carrier = stack->playerStackCollectPeriod}, true, [&] { return GiveTray(*stack); });
}

bool TableStackManager::GiveTray(TypedStack& stack) {
  Pool* pool = Pool::Instance();
  // Capacity is checked before RemoveStack, because that call takes the tray off the table.
  if (!stack.hasCapacity() || !pool) return false;
  GameObject* tray = RemoveStack();
  if (!tray) return false;
  Vec3 from = tray->position();
  pool->SendBack(tray);
  stack.SetPoolType(PoolTypes::Tray);
  if (stack.AddStack(PoolTypeName(PoolTypes::Tray), from, kJumpHeight, true, false)) {
    // The look is read again at each hand-over, so a change since Start shows.
    if (TrayLooks* owner = tableOwnerShip()) dirtTray = owner->ReturnDirty();
    stack.DirtyTray(dirtTray, true);
  }
  return true;
}

}  // namespace bistro
