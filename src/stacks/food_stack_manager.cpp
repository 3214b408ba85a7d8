#include "stacks/food_stack_manager.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "shared/tutorial_steps.h"
#include "stacks/typed_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(FoodStackManager);

namespace {
constexpr int kCrateTutorialStep = 3;

// The zone may be any kind of collider.
const ComponentTypeInfo kAnyCollider{"Collider",
                                     [](GameObject& o) -> Component* { return o.GetComponent<Collider>(); }};
}  // namespace

void FoodStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "type", type);
  Field(v, "producePeriod", producePeriod);
  Field(v, "maximumFood", maximumFood);
  Field(v, "helperPoint", helperPoint);
  v.ComponentRef("col", col, kAnyCollider);
  Field(v, "timeSinceLastStack", timer);
}

void FoodStackManager::Start() {
  StackManager::Start();
  if (Collider* zone = col.get()) zone->SetEnabled(true);
  StartRefill();
}

void FoodStackManager::StartRefill() { StartCoroutine(Refill()); }

Routine FoodStackManager::Refill() {
  int n = count();
  if (n >= maximumFood) co_return;
  // The number of boxes is fixed when the run starts: boxes taken meanwhile
  // do not make it longer, and each visitor leaving starts a run of its own.
  int boxes = maximumFood - n + 1;
  for (int i = 0; i < boxes; ++i) {
    // The box hops in place onto the pile.
    if (AddStack(PoolTypeName(PoolTypes::FoodBox), GetTargetStackPos(), kJumpHeight, true, false))
      GiveNewTypeToFoodBox(type);
    co_await Seconds(producePeriod);
  }
}

void FoodStackManager::OnTriggerFrameStay(Collider& other) {
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, body);
  if (!rule) return;
  bool isPlayer = rule->tag == Tags::kPlayer;
  CrateVisitor* visitor = isPlayer ? CrateVisitor::Player() : CrateVisitor::On(body);
  TypedStack* stack = visitor ? visitor->CrateStack() : nullptr;
  // Without its stack the player's stay counts for nothing; someone else who
  // is not after this food still makes the timer run.
  if (isPlayer && !stack) return;
  bool wants = stack && visitor->WantsFood(type);
  TransferPeriods periods{.carrier = stack ? stack->playerStackCollectPeriod : 0.0f};
  if (rule->tag == Tags::kPvPPlayer) timer.Stay(*rule, periods, wants, [&] { return GiveToOpponent(*stack); });
  else timer.Stay(*rule, periods, wants, [&] { return GiveThroughPool(*visitor, *stack, isPlayer); });
}

void FoodStackManager::OnTriggerExit(Collider& other) {
  if (TransferTimer::Recognise(kVisitors, other.gameObject())) StartRefill();
}

bool FoodStackManager::GiveThroughPool(CrateVisitor& visitor, TypedStack& stack, bool toPlayer) {
  Pool* pool = Pool::Instance();
  if (!stack.hasCapacity() || !pool) return false;
  GameObject* box = RemoveStack();
  if (!box) return false;
  if (toPlayer) world().haptics.Pulse(HapticPulse::Light);
  if (auto* food = box->GetComponent<FoodElementStackManager>()) food->OnSendBackPool();
  Vec3 from = box->position();
  pool->SendBack(box);
  stack.SetPoolType(PoolTypes::FoodBox);
  if (stack.AddStack(PoolTypeName(PoolTypes::FoodBox), from, kJumpHeight, true, false))
    stack.GiveNewTypeToFoodBox(type);
  visitor.TookFood(type);
  // A box the player takes while the crate step runs ends it and starts the
  // delivery step.
  if (toPlayer) TutorialSteps::EndIfStep(kCrateTutorialStep, true);
  return true;
}

bool FoodStackManager::GiveToOpponent(TypedStack& stack) {
  if (!stack.hasCapacity()) return false;
  GameObject* box = RemoveStack();
  if (!box) return false;
  // The opponent's stack is typed by the food itself, and the very box moves.
  stack.SetPoolType(type);
  stack.AddStackObject(*box, box->position(), kJumpHeight, true, false);
  stack.GiveNewTypeToFoodBox(type);
  return true;
}

}  // namespace bistro
