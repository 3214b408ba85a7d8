#include "stacks/food_stack_manager.h"

#include "frame/pool.h"
#include "progression/tutorial_steps.h"
#include "platform/physics/collider.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(FoodStackManager);

namespace {
constexpr int kCrateTutorialStep = 3;

// The zone may be any kind of collider.
const ComponentTypeInfo kAnyCollider{"Collider",
                                     [](GameObject& o) -> Component* { return o.GetComponent<Collider>(); }};
}  // namespace

CrateVisitor* CrateVisitor::On(GameObject& body) {
  for (GameObject* o = &body; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* v = dynamic_cast<CrateVisitor*>(c.get())) return v;
  return nullptr;
}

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

void FoodStackManager::OnTriggerStay(Collider& other) {
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kVisitors, body);
  if (!rule) return;
  if (rule->tag == "Player") {
    PlayerController* player = PlayerController::Instance();
    PlayerStackManager* stack = player ? player->stackManager.get() : nullptr;
    if (!stack) return;
    timer.Stay(*rule, {.carrier = stack->playerStackCollectPeriod}, true, [&] { return GiveToPlayer(); });
    return;
  }
  CrateVisitor* visitor = CrateVisitor::On(body);
  HelperStack* stack = visitor ? visitor->CrateStack() : nullptr;
  // Someone who is not after this food still makes the timer run.
  bool wants = stack && visitor->WantsFood(type);
  TransferPeriods periods{.carrier = stack ? stack->playerStackCollectPeriod : 0.0f};
  if (rule->tag == "FoodHelper") timer.Stay(*rule, periods, wants, [&] { return GiveToHelper(*stack); });
  else timer.Stay(*rule, periods, wants, [&] { return GiveToOpponent(*stack); });
}

void FoodStackManager::OnTriggerExit(Collider& other) {
  if (TransferTimer::Recognise(kVisitors, other.gameObject())) StartRefill();
}

bool FoodStackManager::GiveToPlayer() {
  PlayerController* player = PlayerController::Instance();
  PlayerStackManager& stack = *player->stackManager;
  Pool* pool = Pool::Instance();
  if (!stack.hasCapacity() || !pool) return false;
  GameObject* box = RemoveStack();
  if (!box) return false;
  world().haptics.Pulse(HapticPulse::Light);
  if (auto* food = box->GetComponent<FoodElementStackManager>()) food->OnSendBackPool();
  Vec3 from = box->position();
  pool->SendBack(box);
  stack.SetPoolType(PoolTypes::FoodBox);
  if (stack.AddStack(PoolTypeName(PoolTypes::FoodBox), from, kJumpHeight, true, false))
    stack.GiveNewTypeToFoodBox(type);
  player->type = type;
  // A box taken while the crate step runs ends it and starts the delivery step.
  TutorialSteps::EndIfStep(kCrateTutorialStep, true);
  return true;
}

bool FoodStackManager::GiveToHelper(HelperStack& stack) {
  Pool* pool = Pool::Instance();
  if (!stack.hasCapacity() || !pool) return false;
  GameObject* box = RemoveStack();
  if (!box) return false;
  if (auto* food = box->GetComponent<FoodElementStackManager>()) food->OnSendBackPool();
  Vec3 from = box->position();
  pool->SendBack(box);
  stack.SetPoolType(PoolTypes::FoodBox);
  if (stack.AddStack(PoolTypeName(PoolTypes::FoodBox), from, kJumpHeight, true, false))
    stack.GiveNewTypeToFoodBox(type);
  return true;
}

bool FoodStackManager::GiveToOpponent(HelperStack& stack) {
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
