/*
 * Takes trays from the player's back stack or a helper's stack, at most one per takePeriod and
 * only while there is room, and piles them up here. Both paths end in Receive, which swaps the
 * tray for a pooled one, applies the clean look and refreshes the count label. With isPvP set,
 * Start also fills the pile up to pvpCapacity without any carrier.
 */
#include "stacks/tray_take_stack_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/physics/collider.h"
#include "shared/tutorial_steps.h"
#include "stacks/player_carry.h"
#include "stacks/tray_behavior.h"
#include "stacks/tray_carrier.h"
#include "stacks/tray_count_label.h"
#include "stacks/tray_looks.h"
#include "stacks/typed_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrayTakeStackManager);

namespace {
const ComponentTypeInfo kAnyCollider{"Collider",
                                     [](GameObject& o) -> Component* { return o.GetComponent<Collider>(); }};
}  // namespace

void TrayTakeStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "takePeriod", takePeriod);
  Field(v, "stackPos", stackPos);
  v.ComponentRef("col", col, kAnyCollider);
  Field(v, "timeSinceLastStack", timer);
  Field(v, "mat", mat);
  Field(v, "isDirty", isDirty);
  Field(v, "isPvP", isPvP);
  Field(v, "pvpCapacity", pvpCapacity);
  Field(v, "maxCapacity", maxCapacity);
}

void TrayTakeStackManager::Start() {
  StackManager::Start();
  if (Collider* zone = col.get()) zone->SetEnabled(true);
  if (TrayLooks* looks = TrayLooks::First(gameObject().scene())) mat = looks->ReturnClean();
  if (isPvP) StartCoroutine(FillForVersus());
}

Routine TrayTakeStackManager::FillForVersus() {
  // The count is read on every pass, so trays brought in during the fill count towards
  // pvpCapacity. With YSpace 0.15 and 3 trays piled, the next starts 0.15 x 3 + 1 = 1.45 above
  // this object.
  while (count() < pvpCapacity) {
    // Each tray drops from one unit above the current top.
    Vec3 from = gameObject().position() + Vec3{0, YSpace * static_cast<float>(count()) + 1, 0};
    // When the pool has no tray, the fill ends rather than trying again.
    if (!AddStack(PoolTypeName(PoolTypes::Tray), from, kJumpHeight, true, false)) co_return;
    co_await Seconds(kPvPFillWait);
  }
}

void TrayTakeStackManager::OnTriggerFrameStay(Collider& other) {
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, body);
  if (!rule) return;
  if (rule->tag == Tags::kPlayer) {
    PlayerCarry* player = PlayerCarry::Find();
    if (!player) return;
    TypedStack& back = player->BackStack();
    timer.Stay(*rule, {.station = takePeriod}, back.hasStack() && hasRoom(), [&] { return TakeFromPlayer(back); });
    return;
  }
  TrayCarrier* carrier = TrayCarrier::On(body);
  TypedStack* stack = carrier ? carrier->TrayStack() : nullptr;
  if (!stack) return;
  timer.Stay(*rule, {.station = takePeriod}, stack->hasStack() && hasRoom(), [&] { return TakeFromHelper(*stack); });
}

bool TrayTakeStackManager::TakeFromPlayer(TypedStack& back) {
  GameObject* lowest = nullptr;
  // The back stack may hold things other than trays, so the search runs from the bottom up to the
  // first object with a TrayBehavior; `lowest` stays null if there is none.
  for (const ObjRef& o : back.stacks)
    if (GameObject* obj = o.get(); obj && obj->GetComponent<TrayBehavior>()) {
      lowest = obj;
      break;
    }
  GameObject* tray = back.FindLastRemoveStack(lowest);
  if (!tray) return false;
  Receive(*tray);
  TutorialSteps::EndIfStep(kTrayTutorialStep, true);
  return true;
}

bool TrayTakeStackManager::TakeFromHelper(TypedStack& stack) {
  // Unlike the player's stack, the helper's is not searched: its top is taken.
  GameObject* tray = stack.RemoveStack();
  if (!tray) return false;
  Receive(*tray);
  return true;
}

void TrayTakeStackManager::Receive(GameObject& tray) {
  // The position is saved before the tray goes back, since AddStack below needs it as the starting
  // point.
  stackPos = tray.position();
  if (Pool* pool = Pool::Instance()) pool->SendBack(&tray);
  if (AddStack(PoolTypeName(PoolTypes::Tray), stackPos, kJumpHeight, true, false)) DirtyTray(mat, false);
  if (TrayCountLabel* label = TrayCountLabel::Find()) {
    // Counted after AddStack, so the new tray is included.
    label->SetTrayCount(count());
    label->ChangeText();
  }
}

}  // namespace bistro
