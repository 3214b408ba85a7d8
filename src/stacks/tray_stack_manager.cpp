/*
 * Keeps a pile of clean trays and gives them one by one to the player or a tray helper. Start
 * launches Produce for the first trays, and a served body leaving the zone launches Refill. A tray
 * handed over is not moved across: it goes back to the pool and the carrier's stack asks the pool
 * for one, so the clean look has to be applied again.
 */
#include "stacks/tray_stack_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "shared/tutorial_steps.h"
#include "stacks/player_carry.h"
#include "stacks/tray_carrier.h"
#include "stacks/tray_looks.h"
#include "stacks/typed_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrayStackManager);

namespace {
const ComponentTypeInfo kAnyCollider{"Collider",
                                     [](GameObject& o) -> Component* { return o.GetComponent<Collider>(); }};
}  // namespace

void TrayStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "producePeriod", producePeriod);
  Field(v, "maximumTray", maximumTray);
  Field(v, "cleanMat", cleanMat);
  v.ComponentRef("col", col, kAnyCollider);
  Field(v, "timeSinceLastStack", timer);
}

void TrayStackManager::Start() {
  StackManager::Start();
  if (Collider* zone = col.get()) zone->SetEnabled(true);
  if (TrayLooks* looks = TrayLooks::First(gameObject().scene())) cleanMat = looks->ReturnClean();
  StartCoroutine(Produce(maximumTray));
}

Routine TrayStackManager::Produce(int trays) {
  for (int i = 0; i < trays; ++i) {
    // The tray hops in place into the next slot.
    TrayProduce(GetTargetStackPos());
    co_await Seconds(kWaitTime);
  }
}

void TrayStackManager::ReproduceTray() { StartCoroutine(Refill()); }

Routine TrayStackManager::Refill() {
  // The pile is counted again before each tray, so trays taken meanwhile are
  // made up for, and a second run next to this one stops at the same size.
  while (count() < maximumTray) {
    TrayProduce(GetTargetStackPos());
    co_await Seconds(kWaitTime);
  }
}

void TrayStackManager::TrayProduce(Vec3 pos) {
  // DirtyTray works on the top object, so it may run only after a successful AddStack; otherwise
  // it would change an older tray.
  if (AddStack(PoolTypeName(PoolTypes::Tray), pos, kJumpHeight, true, false)) DirtyTray(cleanMat, false);
}

void TrayStackManager::OnTriggerFrameStay(Collider& other) {
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, body);
  if (!rule) return;
  bool isPlayer = rule->tag == Tags::kPlayer;
  TypedStack* stack = nullptr;
  if (isPlayer) {
    if (PlayerCarry* player = PlayerCarry::Find()) stack = &player->BackStack();
  } else if (TrayCarrier* carrier = TrayCarrier::On(body)) {
    stack = carrier->TrayStack();
  }
  if (!stack) return;
  // A full carrier only advances the timer, so if the period is over it gets a tray on the first
  // frame it has room.
  timer.Stay(*rule, {.carrier = stack->playerStackCollectPeriod}, stack->hasCapacity(),
             [&] { return GiveTray(*stack, isPlayer); });
}

void TrayStackManager::OnTriggerExit(Collider& other) {
  if (TransferTimer::Recognise(kVisitors, other.gameObject())) ReproduceTray();
}

bool TrayStackManager::GiveTray(TypedStack& stack, bool toPlayer) {
  Pool* pool = Pool::Instance();
  if (!pool) return false;
  GameObject* tray = RemoveStack();
  if (!tray) return false;
  if (toPlayer) world().haptics.Pulse(HapticPulse::Light);
  // The position is read before SendBack, as the carrier's new tray must start where this one
  // stood.
  Vec3 from = tray->position();
  pool->SendBack(tray);
  stack.SetPoolType(PoolTypes::Tray);
  if (stack.AddStack(PoolTypeName(PoolTypes::Tray), from, kJumpHeight, true, false)) stack.DirtyTray(cleanMat, false);
  if (toPlayer) TutorialSteps::EndIfStep(kTrayTutorialStep, true);
  // True because a tray left the pile, even if the carrier's stack got none from the pool; this
  // restarts the timer.
  return true;
}

}  // namespace bistro
