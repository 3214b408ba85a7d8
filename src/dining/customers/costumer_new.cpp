/*
 * Drives one customer from its release at the door, past the tray, food and money zones, to a seat
 * and back to the pool. Movement has two modes: Update moves the customer along a spline while
 * _pathCreator is set, and the nav mesh agent takes it to the seat and the exit. The end of a path
 * picks the next stage, and trigger zones serve and charge the customer on the way. Finding a seat
 * and eating are coroutines. A stop flag shared by the customers of a world lets one that finds no
 * seat halt those on the entry path. SendCostumerBack resets the customer for its next visit.
 */
#include "dining/customers/costumer_new.h"

#include <algorithm>
#include <string>

#include "dining/counters/service_area_sm.h"
#include "dining/counters/tray_text_manager.h"
#include "dining/customers/costumer_controller_v.h"
#include "dining/customers/costumer_fat.h"
#include "dining/customers/costumer_pool.h"
#include "dining/customers/path_tag.h"
#include "dining/customers/versus_costumers.h"
#include "dining/orders/service_manager.h"
#include "dining/tables/table_manager.h"
#include "dining/tables/table_ownership.h"
#include "frame/money_feedback_pool.h"
#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/tween/local_jump.h"
#include "shared/tags.h"
#include "shared/tutorial_steps.h"
#include "shared/versus_match.h"
#include "stacks/money_price.h"
#include "stacks/money_stack_manager.h"
#include "stacks/tray_behavior.h"
#include "stacks/tray_stack_manager.h"
#include "stacks/tray_take_stack_manager.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CostumerNew);

namespace {

// The flag is one world's: a world that has not touched it yet starts with
// every customer walking, so that worlds run one after another never see
// each other's dining room.
Scene::StaticKey stopOwner;
// Serial of the world that stopAll was last used for, so the two must change together.
thread_local uint32_t stopFor = 0;
thread_local bool stopAll = false;

// Must run before each read or write of stopAll. A world gets its own serial on first use; if a
// world with serial 7 left the flag on and the current one has serial 9, the mismatch turns the
// flag off and stores 9.
void ForgetStopOfAnotherWorld() {
  Scene::StaticSlot& owner = world().scene.Static(stopOwner);
  if (!owner.component) owner.component = Handle{0, NextSerial()};
  if (owner.component.serial != stopFor) {
    stopFor = owner.component.serial;
    stopAll = false;
  }
}

// An untagged path also yields First, so callers must look at `tagged` before they rely on the
// type.
PathTypes TypeOf(const SplinePath& path, bool& tagged) {
  const PathTag* tag = PathTagOf(path);
  tagged = tag != nullptr;
  return tag ? tag->pathType : PathTypes::First;
}

bool VersusRunning() {
  VersusMatch* match = Seam<VersusMatch>::Find();
  return match && match->MatchRunning();
}

}  // namespace

bool CostumerNew::shouldStop() {
  ForgetStopOfAnotherWorld();
  return stopAll;
}

void CostumerNew::SetShouldStop(bool on) {
  ForgetStopOfAnotherWorld();
  stopAll = on;
}

void CostumerNew::Describe(FieldVisitor& v) {
  Field(v, "agent", agent);
  Field(v, "anim", anim);
  Field(v, "fatSphere", fatSphere);
  Field(v, "minSpeedForAnim", minSpeedForAnim);
  Field(v, "tray", tray);
  Field(v, "_pathCreator", _pathCreator);
  Field(v, "distanceTravelled", distanceTravelled);
  Field(v, "speed", speed);
  Field(v, "tablePathParent", tablePathParent);
  Field(v, "table", table);
  Field(v, "trayStack", trayStack);
  Field(v, "serviceManager", serviceManager);
  Field(v, "canTrigger", canTrigger);
  Field(v, "shouldTakeOrder", shouldTakeOrder);
  Field(v, "isOrderDone", isOrderDone);
  Field(v, "leaveTable", leaveTable);
  Field(v, "hasFood", hasFood);
  Field(v, "hasGivenMoney", hasGivenMoney);
  Field(v, "order", order);
  Field(v, "bag", bag);
  Field(v, "orderTypes", orderTypes);
  Field(v, "orderSprites", orderSprites);
  Field(v, "orders", orders);
  Field(v, "oneOrderSpriteRenderers", oneOrderSpriteRenderers);
  Field(v, "twoOrderSpriteRenderers", twoOrderSpriteRenderers);
  Field(v, "threeOrderSpriteRenderers", threeOrderSpriteRenderers);
  Field(v, "orderSpriteRenderers", orderSpriteRenderers);
  Field(v, "orderParents", orderParents);
  Field(v, "orderParent", orderParent);
  Field(v, "handTransform", handTransform);
  Field(v, "bagHandPosition", bagHandPosition);
  Field(v, "bagHandRotation", bagHandRotation);
  Field(v, "bagHandScale", bagHandScale);
  Field(v, "customerController", customerController);
  Field(v, "tableManager", tableManager);
  Field(v, "trayTextManager", trayTextManager);
  Field(v, "takeAwayCount", takeAwayCount);
  Field(v, "dest", dest);
  Field(v, "foodCount", foodCount);
  Field(v, "totalMoneyToGive", totalMoneyToGive);
}

// Eat scales its waits by this; without a controller the meal keeps its unscaled length.
float CostumerNew::customerWaitMultiplier() const {
  const CostumerControllerV* controller = customerController.get();
  return controller ? controller->customerWaitMultiplier : 1.0f;
}

// Eat arms this check after the meal. Customers are reused, so a check left from the last visit
// could otherwise send the customer home in the middle of the next one.
void CostumerNew::OnEnable() { CancelInvoke("CheckIfEatenAndStuck"); }

void CostumerNew::OnDisable() {
  // hasFood opens both the money pile and the seat search, so a reused customer that kept it could
  // pay and sit down without being served.
  hasFood = false;
  hasGivenMoney = false;
}

void CostumerNew::Start() {
  trayStack = gameObject().scene().FindObjectOfType<TrayStackManager>();
  leaveTable = false;
}

void CostumerNew::SetRun(bool on) {
  if (Animator* a = anim.get()) a->SetBool("is_run", on);
}

void CostumerNew::SetAnimSpeed(float v) {
  if (Animator* a = anim.get()) a->SetFloat("speed", v);
}

bool CostumerNew::OnFirstPath() const {
  const SplinePath* path = pathCreator();
  if (!path) return false;
  bool tagged = false;
  return TypeOf(*path, tagged) == PathTypes::First && tagged;
}

// ------------------------------------------------------------ every frame

void CostumerNew::Update() {
  NavMeshAgent* a = agent.get();
  if (a && a->enabled()) {
    const float v = Length(a->velocity());
    SetAnimSpeed(v);
    if (Animator* animator = anim.get()) {
      const bool running = animator->GetBool("is_run");
      // A speed exactly at the threshold changes nothing, and SetBool is called just when the
      // state flips.
      if (v > minSpeedForAnim && !running)
        animator->SetBool("is_run", true);
      else if (v < minSpeedForAnim && running)
        animator->SetBool("is_run", false);
    }
    // Eat sets leaveTable once the agent is sent to the exit. GoToExit clears it again, so this
    // hand-over happens once per meal.
    if (leaveTable && a->remainingDistance() <= 1.5f) GoToExit();
    const CostumerControllerV* controller = customerController.get();
    if (const GameObject* exit = controller ? controller->lastPos.get() : nullptr;
        exit && Distance(gameObject().position(), exit->position()) < 1.0f) {
      // The exit's trigger zone leads here too. The customer has been given back after this call,
      // so the path code below must not run on it.
      DespawnAtExit();
      return;
    }
  }
  SplinePath* path = pathCreator();
  if (!path) return;
  bool tagged = false;
  const PathTypes type = TypeOf(*path, tagged);
  // The stop holds customers on the entry path; those on other paths keep walking.
  if (shouldStop() && tagged && type == PathTypes::First) {
    SetAnimSpeed(0);
  } else {
    SetAnimSpeed(speed);
    distanceTravelled += speed * world().time.deltaTime;
    // The clamp puts the customer exactly on the end point, which the check below depends on. With
    // speed 2 and a frame of 0.02 s it advances 0.04; on a path of length 10, a travelled distance
    // of 10.03 is placed at 10.
    const float along = std::min(distanceTravelled, path->Length());
    gameObject().SetPosition(path->PositionAt(along));
    gameObject().SetRotation(path->RotationAt(along));
  }
  if (path->pointCount() == 0) return;
  const Vec3 off = gameObject().position() - path->Point(path->pointCount() - 1);
  // Compares squared distance, so the limit is about 0.00001 units: near the end is not enough,
  // the customer has to land on the last point.
  if (Dot(off, off) < 9.9999994e-11f) OnPathEnded(*path);
}

void CostumerNew::OnPathEnded(SplinePath& path) {
  bool tagged = false;
  const PathTypes type = TypeOf(path, tagged);
  if (!tagged) {
    world().log.Error("Path type function is not implemented!");
    return;
  }
  // Each case leads to code that clears _pathCreator. Without that, Update would find the customer
  // at the end point again on the next frame and repeat the step.
  switch (type) {
    case PathTypes::First: GoToTable(); return;
    case PathTypes::TableCome:
      _pathCreator = nullptr;
      StartCoroutine(Eat());
      return;
    case PathTypes::Last: SendCostumerBack(false); return;
    case PathTypes::TableGone: GoToExit(); return;
    case PathTypes::GoBack:
    case PathTypes::GoBackMeal: GoToSpawnPos(); return;
  }
  world().log.Error("Path type function is not implemented!");
}

// ------------------------------------------------------------ spawn and release

void CostumerNew::FirstTarget(GameObject& target) {
  if (NavMeshAgent* a = agent.get()) {
    a->SetEnabled(true);
    a->SetDestination(target.position());
  }
}

void CostumerNew::CreateOrder() {
  // Without a service manager the order keeps the value it had.
  if (ServiceManager* orders_ = serviceManager.get()) order = orders_->CreateOrder();
}

// This value sends the customer through the versus branch at the tray station, and at the counters
// lets it take a dish of whatever type.
void CostumerNew::CreateOrderPvP() { order = PoolTypes::PvPOrder; }

void CostumerNew::StartMove(GameObject*) {
  if (shouldTakeOrder) return;
  CostumerControllerV* controller = customerController.get();
  ReleaseOnto(controller ? controller->costumerFirstPath.get() : nullptr);
}

void CostumerNew::StartMovePvP(GameObject*) {
  if (shouldTakeOrder) return;
  VersusCostumers* versus = Seam<VersusCostumers>::Find();
  ReleaseOnto(versus ? versus->VersusFirstPath() : nullptr);
}

// Opens the zones to the customer, then moves it to the start of the path. The agent is switched
// off because it and the path would both set the position.
void CostumerNew::ReleaseOnto(SplinePath* first) {
  canTrigger = true;
  if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
  SetRun(true);
  SetAnimSpeed(speed);
  distanceTravelled = 0;
  if (!first) {
    world().log.Error(gameObject().Path() + ": CostumerNew: no entry path to walk; the customer stays");
    return;
  }
  Ref<CostumerNew> self = this;
  Ref<SplinePath> path = first;
  // The path is set when the tween arrives, not before. Update would otherwise place the customer
  // on the path at once and work against the tween. The callback goes through a Ref because the
  // customer may be gone by then.
  world().tweens.Move(gameObject(), first->PositionAt(0), kToPathStartSeconds).OnComplete([self, path] {
    if (CostumerNew* c = self.get()) c->_pathCreator = path;
  });
}

// ------------------------------------------------------------ zones

void CostumerNew::OnTriggerEnter(Collider& other) {
  GameObject& zone = other.gameObject();
  // Remembered up front because AtCounter clears canTrigger when it serves a dish, and the label
  // still has to be refreshed after that.
  const bool couldTrigger = canTrigger;
  bool stoppedEarly = false;
  if (canTrigger && zone.CompareTag(Tags::kTrayCustomerCollider)) {
    // A customer that follows no path ignores the zone.
    if (OnFirstPath()) stoppedEarly = AtTrayStation(zone);
  } else if (canTrigger && zone.CompareTag(Tags::kServiceAreaCustomerCol)) {
    if (OnFirstPath()) {
      stoppedEarly = order == PoolTypes::PvPOrder;
      AtCounter(zone);
    }
  } else if (zone.CompareTag(Tags::kMoneyStackManager)) {
    // The pile and the exit do not ask for canTrigger: a served customer has already lost it by
    // the time it comes to pay.
    AtMoneyPile(zone);
  } else if (zone.CompareTag(Tags::kLastPos)) {
    DespawnAtExit();
    return;
  }
  if (couldTrigger && !stoppedEarly)
    if (TrayTextManager* label = trayTextManager.get()) label->ChangeText();
}

// The distance restarts at zero, or the customer would enter the new path as far along as it was
// on the old one.
void CostumerNew::TurnBack(SplinePath* path) {
  _pathCreator = path;
  distanceTravelled = 0;
}

bool CostumerNew::AtTrayStation(GameObject& zone) {
  // The tray station's stack is the one at or above its customer zone.
  TrayTakeStackManager* stack = zone.GetComponentInParent<TrayTakeStackManager>();
  // Versus food is counted by VersusCostumers, so the service manager's checks below do not apply.
  if (order == PoolTypes::PvPOrder) return AtVersusTrayStation(stack);
  CostumerControllerV* controller = customerController.get();
  SplinePath* back = controller ? controller->costumerTrayBack.get() : nullptr;
  ServiceManager* sm = serviceManager.get();
  // A missing service manager counts as finished, which sends the customer home and also makes
  // `sm` non-null wherever `finished` is false.
  const bool finished = !sm || sm->IsFoodFinished(order);
  // Food is reserved while a tray is there to take. With an empty stack the customer reserves
  // nothing and turns back further down.
  if (!finished && stack && stack->count() >= 1) {
    sm->ReserveFood(order);
  } else if (finished) {
    TurnBack(back);
    return true;
  }
  GameObject* taken = stack ? stack->RemoveStack() : nullptr;
  if (taken && sm && sm->foodAmount > 0) {
    PickUpTray(*taken);
    if (TrayTextManager* label = trayTextManager.get()) {
      label->SetTrayCount(stack->count());
      label->ChangeText();
    }
    return false;
  }
  // No tray, or no food at all counted yet: home, with the tray if one came.
  TurnBack(back);
  if (taken) PickUpTray(*taken);
  return true;
}

// Returns true on both outcomes, so the caller leaves the tray label alone.
bool CostumerNew::AtVersusTrayStation(TrayTakeStackManager* stack) {
  VersusCostumers* versus = Seam<VersusCostumers>::Find();
  if (versus && versus->HasFood()) {
    versus->ConsumeFood();
    if (GameObject* taken = stack ? stack->RemoveStack() : nullptr) {
      PickUpTray(*taken);
      return true;
    }
  }
  TurnBack(versus ? versus->VersusTrayBackPath() : nullptr);
  return true;
}

void CostumerNew::PickUpTray(GameObject& t) {
  if (Animator* a = anim.get()) a->SetBool("is_carry", true);
  tray = &t;
  // The first child carries the tray; a customer without children carries it itself. Eat picks the
  // carrier the same way.
  GameObject* carry = gameObject().childCount() > 0 ? gameObject().child(0) : &gameObject();
  t.SetParent(carry, true);
  Ref<CostumerNew> self = this;
  // The plate is switched on when the hop lands. ActivateTray looks the tray up again at that
  // moment, so a tray given away during the hop is skipped.
  JumpLocal(world().tweens, t, Vec3{}, kTrayJumpPower, kHopSeconds).OnComplete([self] {
    if (CostumerNew* c = self.get()) c->ActivateTray(true);
  });
  world().tweens.LocalRotate(t, Vec3{}, kHopSeconds);
}

void CostumerNew::ActivateTray(bool on) {
  if (GameObject* t = tray.get())
    if (auto* behaviour = t->GetComponent<TrayBehavior>()) behaviour->GivePlate(on);
}

// GetFood puts the dish here and Eat clears the same place, so both must go through this method. A
// tray without a meal holder is its own slot.
GameObject* CostumerNew::FoodSlotOf(GameObject& t) const {
  if (const auto* behaviour = t.GetComponent<TrayBehavior>())
    if (GameObject* holder = behaviour->mealHolder1.get()) return holder;
  return &t;
}

void CostumerNew::AtCounter(GameObject& zone) {
  GameObject* parent = zone.parent();
  ServiceAreaSM* counter = parent ? parent->GetComponentInChildren<ServiceAreaSM>() : nullptr;
  // A customer without a tray is not served, since the dish needs something to stand on.
  if (!counter || counter->count() < 1 || !tray) return;
  // A versus customer takes one dish of whatever type; the others wait for the counter that
  // matches their order.
  if (order == PoolTypes::PvPOrder) {
    if (hasFood) return;
  } else if (order != counter->type) {
    return;
  }
  GameObject* dish = counter->ReturnSalad();
  // Leaving here keeps canTrigger set, so a later matching counter can still serve the customer.
  if (!dish) return;
  GetFood(*dish, *counter);
  hasFood = true;
  // Closes the tray station and the counters for the rest of the visit, which limits it to one
  // dish.
  canTrigger = false;
}

void CostumerNew::GetFood(GameObject& dish, ServiceAreaSM& counter) {
  // The price is added up here and paid at the money pile; SendCostumerBack sets the sum back to
  // zero.
  totalMoneyToGive += counter.price;
  if (GameObject* t = tray.get()) {
    dish.SetParent(FoodSlotOf(*t), true);
    JumpLocal(world().tweens, dish, Vec3{}, kFoodJumpPower, kHopSeconds);
  }
  ++foodCount;
  if (ServiceManager* sm = serviceManager.get()) sm->RemoveFood(1);
}

void CostumerNew::AtMoneyPile(GameObject& zone) {
  if (!hasFood) return;
  auto* msm = zone.GetComponent<MoneyStackManager>();
  if (!msm) return;
  if (TutorialSteps::StoredStep() == kPayTutorialStep)
    if (TutorialSteps* tutorial = TutorialSteps::Find()) tutorial->StartTutorial(kPayTutorialStep, true);
  // The versus match changes the number of notes, not the sum: GiveMoney divides the total among
  // them.
  GiveMoney(*msm, VersusRunning() ? kVersusMoneyNotes : 1, true);
}

// Splits the total evenly over the notes, while each feedback label shows the full sum. A total of
// 30 with a loopCount of 3 puts 10 on each note and 30 on each label.
void CostumerNew::GiveMoney(MoneyStackManager& msm, int loopCount, bool shouldGiveMoneyFb, int) {
  for (int i = 0; i < loopCount; ++i) {
    msm.AddStack(PoolTypeName(PoolTypes::MoneyPrefab), gameObject().position(), kMoneyJumpPower, true, false);
    if (GameObject* note = msm.top())
      if (auto* price = note->GetComponent<MoneyPrice>()) price->moneyPrice = totalMoneyToGive / loopCount;
    if (!shouldGiveMoneyFb) continue;
    MoneyFeedbackPool* labels = MoneyFeedbackPool::Instance.get();
    MoneyFeedback* label = labels ? labels->GetMoneyFeedback() : nullptr;
    if (!label) continue;
    label->SetText(totalMoneyToGive);
    if (GameObject* point = msm.moneyFeedbackPoint.get()) label->gameObject().SetPosition(point->position());
  }
}

// ------------------------------------------------------------ seat and meal

void CostumerNew::GoToTable() {
  // Clearing the path stops Update from steering while SeekSeat decides where to go.
  _pathCreator = nullptr;
  StartCoroutine(SeekSeat());
}

Routine CostumerNew::SeekSeat() {
  // A customer that reached the end of the entry path unserved goes straight to the exit and takes
  // no seat.
  if (!hasFood) {
    GoToExit();
    co_return;
  }
  TableManager* tables = tableManager.get();
  GameObject* seat = tables ? tables->ReturnNewAvailablePos() : nullptr;
  if (!seat) {
    // Halts the others on the entry path, and is_Wait tells the controller that a customer is
    // waiting for a seat. Both are taken back once the loop ends.
    SetShouldStop(true);
    if (CostumerControllerV* controller = customerController.get()) controller->is_Wait = true;
    SetAnimSpeed(0);
    for (;;) {
      tables = tableManager.get();
      seat = tables ? tables->ReturnNewAvailablePos() : nullptr;
      // The pause comes before the test, so even a successful search waits one more second. That
      // gap is why the seat is checked again below.
      co_await Seconds(1.0f);
      if (seat) break;
    }
    SetShouldStop(false);
    SetAnimSpeed(speed);
    if (CostumerControllerV* controller = customerController.get()) controller->is_Wait = false;
    // The seat found a second ago may have been taken meanwhile.
    if (seat->childCount() > 0)
      if (GameObject* other = tables ? tables->ReturnNewAvailablePos() : nullptr) seat = other;
  }
  dest = seat;
  // Being a child of the seat marks it as taken for the childCount check above.
  gameObject().SetParent(seat, true);
  NavMeshAgent* a = agent.get();
  if (a) {
    // Keeps other agents from pushing this one away from a crowded seat; SendCostumerBack restores
    // the high setting.
    a->obstacleAvoidance = ObstacleAvoidance::None;
    a->SetEnabled(true);
  }
  co_await Seconds(0.05f);
  if (a) a->SetDestination(seat->position());
  // Gives the agent time to work out its route. A small remainingDistance read too early would end
  // the wait below at once.
  co_await Seconds(0.1f);
  if (a) co_await Until([a] { return a->remainingDistance() < 1.0f; });
  // The wait can end almost a unit away from the seat. The agent is warped along with the object
  // so that the two agree on the position.
  if (a) a->Warp(seat->position());
  gameObject().SetPosition(seat->position());
  gameObject().SetRotation(seat->rotation());
  dest = nullptr;
  // Runs the meal inside this coroutine; a TableCome path starts Eat by itself instead.
  co_await Eat();
}

Routine CostumerNew::Eat() {
  // Read once, so an upgrade during the meal does not change it. The meal lasts m + r * m seconds:
  // with m = 0.5 and r = 2 that is 0.5 + 1 = 1.5 seconds.
  const float m = customerWaitMultiplier();
  _pathCreator = nullptr;
  distanceTravelled = 0;
  const float r = world().random.Range(1.5f, 2.5f);
  // Kept now because the customer leaves its parent after the meal, and the seat is still needed
  // then to find its table.
  GameObject* seat = gameObject().parent();
  if (GameObject* t = tray.get()) {
    GameObject* carry = gameObject().childCount() > 0 ? gameObject().child(0) : &gameObject();
    // The tray is placed relative to the carrier, in front of the customer, and then handed to the
    // seat so that it no longer follows the body.
    t->SetParent(carry, true);
    t->SetLocalPosition({0, 0.3f, 1});
    t->SetParent(seat, true);
  }
  if (Animator* animator = anim.get()) {
    animator->SetBool("is_sit", true);
    animator->SetBool("is_carry", false);
  }
  // Seated, the agent would pull the customer back onto the floor.
  if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
  co_await Seconds(m);
  Vec3 local = gameObject().localPosition();
  gameObject().SetLocalPosition({local.x, kSitHeight, local.z});
  co_await Seconds(r * m);

  // Taking the customer out from under the seat must come before the next search, as SeekSeat
  // treats a seat with children as occupied.
  gameObject().SetParent(nullptr, true);
  if (GameObject* t = tray.get()) {
    TableManager* tables = tableManager.get();
    // Stays null when the manager keeps no dirty trays, the customer had no seat or no table
    // claims the seat; the tray then goes to the pool.
    TableOwnership* owner = tables && seat && tables->KeepsDirtyTrays() ? tables->TableOfSeat(*seat) : nullptr;
    if (owner) {
      // The tray stays on the table, dirty, and the dish is eaten.
      t->SetParent(&owner->gameObject(), true);
      if (Pool* pool = Pool::Instance()) pool->SendBackAllChildrenOf(FoodSlotOf(*t));
      owner->GetDirtyTray(*t);
    } else if (Pool* pool = Pool::Instance()) {
      pool->SendBack(t);
    }
  }
  if (Animator* animator = anim.get()) animator->SetBool("is_sit", false);
  Vec3 p = gameObject().position();
  // The same height as above, now in world space because the customer has no parent any more.
  gameObject().SetPosition({p.x, kSitHeight, p.z});
  if (CostumerFat* fat = fatSphere.get()) {
    fat->gameObject().SetActive(true);
    fat->ChangeScale();
  }
  // The tray now belongs to the table or the pool. Keeping the reference would make the clean-up
  // on leaving send it back a second time.
  tray = nullptr;
  leaveTable = true;
  if (NavMeshAgent* a = agent.get()) {
    a->SetEnabled(true);
    if (const CostumerControllerV* controller = customerController.get())
      if (const GameObject* exit = controller->lastPos.get()) a->SetDestination(exit->position());
  }
  // A fallback for a customer that cannot get to the exit. Its wave would otherwise keep it, and
  // the dinner ends when the last one has left.
  Invoke("CheckIfEatenAndStuck", kStuckCheckSeconds, [this] { CheckIfEatenAndStuck(); });
}

// ------------------------------------------------------------ leaving

void CostumerNew::GoToExit() {
  // Cleared first, since Update would otherwise call this again on each frame spent near the exit.
  leaveTable = false;
  NavMeshAgent* a = agent.get();
  if (a) {
    a->SetEnabled(true);
    a->ResetPath();
  }
  SetRun(true);
  SetAnimSpeed(speed);
  _pathCreator = nullptr;
  distanceTravelled = 0;
  if (const CostumerControllerV* controller = customerController.get())
    if (const GameObject* exit = controller->lastPos.get(); exit && a) a->SetDestination(exit->position());
}

// Pools the carried tray and has the pile produce one in its place. Clearing the reference keeps
// SendCostumerBack from returning the same tray again.
void CostumerNew::GiveBackTrayToPile() {
  GameObject* t = tray.get();
  if (!t) return;
  if (Pool* pool = Pool::Instance()) pool->SendBack(t);
  tray = nullptr;
  if (TrayStackManager* pile = trayStack.get()) pile->TrayProduce(pile->gameObject().position());
}

void CostumerNew::LeaveController() {
  if (CostumerControllerV* controller = customerController.get()) controller->RemoveCostumer(*this);
}

void CostumerNew::DespawnAtExit() {
  // The exit can be noticed by distance and by trigger, so a customer that is already inactive is
  // not sent back twice.
  if (!gameObject().activeInHierarchy()) return;
  GiveBackTrayToPile();
  if (GameObject* b = bag.get()) {
    if (Pool* pool = Pool::Instance()) pool->SendBack(b);
    bag = nullptr;
  }
  // Comes before SendCostumerBack, so the wave no longer holds this customer when the controller's
  // OnSendBackCustomer is called.
  LeaveController();
  SendCostumerBack(false);
}

void CostumerNew::GoToSpawnPos() {
  _pathCreator = nullptr;
  if (Animator* a = anim.get()) a->SetBool("is_carry", false);
  const CostumerControllerV* controller = customerController.get();
  const GameObject* spawn = controller ? controller->spawnPos.get() : nullptr;
  // Without a spawn point the tween goes to the current position, so the customer still reaches
  // the clean-up in the callback.
  const Vec3 to = spawn ? spawn->position() : gameObject().position();
  Ref<CostumerNew> self = this;
  world().tweens.Move(gameObject(), to, kToSpawnSeconds).OnComplete([self] {
    CostumerNew* c = self.get();
    // The customer may have been sent back some other way during the tween, and the clean-up must
    // not run for it again.
    if (!c || !c->gameObject().activeInHierarchy()) return;
    c->GiveBackTrayToPile();
    c->LeaveController();
    c->SendCostumerBack(false);
  });
}

void CostumerNew::CheckIfEatenAndStuck() {
  CostumerControllerV* controller = customerController.get();
  // DespawnAtExit takes the customer off the controller's list, so still being on it is the sign
  // that the exit was not reached.
  if (!controller || !controller->HasCostumer(*this)) return;
  world().log.Info(gameObject().name() + " did not reach the exit within 15 s of its meal; sent back");
  controller->RemoveCostumer(*this);
  SendCostumerBack(false);
}

// The last step of a visit: whatever the customer still holds goes to its pool and its per-visit
// state is reset. With pvpCall set, the controller is not told.
void CostumerNew::SendCostumerBack(bool pvpCall) {
  _pathCreator = nullptr;
  foodCount = 0;
  totalMoneyToGive = 0;
  if (NavMeshAgent* a = agent.get()) a->obstacleAvoidance = ObstacleAvoidance::High;
  if (CostumerFat* fat = fatSphere.get()) fat->ResetScale();
  Pool* pool = Pool::Instance();
  if (GameObject* t = tray.get()) {
    if (pool) pool->SendBack(t);
    tray = nullptr;
  }
  if (GameObject* hand = handTransform.get(); hand && hand->childCount() > 0) {
    GameObject* held = hand->child(0);
    // Detached first, so the held object does not go into the customer pool as part of the
    // customer.
    held->SetParent(nullptr, true);
    if (pool) pool->SendBack(held);
  }
  if (!pvpCall)
    if (CostumerControllerV* controller = customerController.get()) controller->OnSendBackCustomer();
  // Kept last because the steps above still work on the customer's own state and children.
  if (CostumerPool* customers = CostumerPool::instance.get()) customers->ReturnToPool(gameObject());
}

}  // namespace bistro
