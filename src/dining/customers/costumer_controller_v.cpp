/*
 * Brings customers in waves and ties them to the dinner. SpawnCostumers prepares a wave and sets
 * readyToDinner, StartDinner consumes that flag and releases the customers one by one, and
 * OnSendBackCustomer ends the dinner once none is active; the dinner's ended event then calls for
 * the next wave. `costumers` is the shared record of who is in play. The static coroutines may run
 * on another component, so they hold a Ref to the controller and look it up again after every
 * wait.
 */
#include "dining/customers/costumer_controller_v.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "dining/counters/tray_text_manager.h"
#include "dining/customers/costumer_new.h"
#include "dining/customers/costumer_pool.h"
#include "dining/dinner/dinner_manager.h"
#include "dining/dinner/wall_blend_shape1.h"
#include "dining/orders/level_dining.h"
#include "dining/orders/service_manager.h"
#include "dining/tables/level_tables.h"
#include "dining/tables/table_manager.h"
#include "frame/canvas_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "shared/order_panel.h"
#include "shared/skill_type.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CostumerControllerV);

void CostumerControllerV::Describe(FieldVisitor& v) {
  Field(v, "spawnAmount", spawnAmount);
  Field(v, "spawnCount", spawnCount);
  Field(v, "firstTarget", firstTarget);
  Field(v, "spawnPos", spawnPos);
  Field(v, "lastPos", lastPos);
  Field(v, "doorObstacle", doorObstacle);
  Field(v, "navMeshObstacles", navMeshObstacles);
  Field(v, "doorLeft", doorLeft);
  Field(v, "doorRight", doorRight);
  Field(v, "costumers", costumers);
  Field(v, "readyToDinner", readyToDinner);
  Field(v, "serviceManager", serviceManager);
  Field(v, "canvasManager", canvasManager);
  Field(v, "tableOwnerships", tableOwnerships);
  Field(v, "customerSpawnNumbers", customerSpawnNumbers);
  Field(v, "randomRange", randomRange);
  Field(v, "costumerFirstPath", costumerFirstPath);
  Field(v, "costumerLastPath", costumerLastPath);
  Field(v, "costumerTrayBack", costumerTrayBack);
  Field(v, "costumerMealback", costumerMealback);
  Field(v, "is_Wait", is_Wait);
  Field(v, "customerWaitMultipliers", customerWaitMultipliers);
  Field(v, "customerWaitMultiplier", customerWaitMultiplier);
  Field(v, "isMapChangeEndDinner", isMapChangeEndDinner);
}

void CostumerControllerV::OnEnable() {
  // Later waves hang on this subscription, kept in onDinnerEnded_ until OnDisable resets it; the
  // delayed call below brings the first wave, when no dinner has ended yet.
  if (DinnerManager* dinner = DinnerManager::Instance())
    onDinnerEnded_ = dinner->OnDinnerEnded().Add([this] { SpawnCostumers(); });
  Invoke("SpawnCostumers", kFirstSpawnDelay, [this] { SpawnCostumers(); });
}

void CostumerControllerV::OnDisable() { onDinnerEnded_ = CallbackConnection{}; }

void CostumerControllerV::Start() {
  canvasManager = CanvasManager::instance.get();
  // May find none this early; SpawnSequence looks again before it needs one.
  serviceManager = ActiveServiceManager();
  UpgradeCustomerWaitMultiplierStart();
}

// ------------------------------------------------------------ the wave

void CostumerControllerV::SpawnCostumers() {
  // The player's component runs it, so that it goes on if this level's
  // objects are switched off meanwhile.
  PlayerController* player = PlayerController::Instance();
  Component& runner = player ? static_cast<Component&>(*player) : *this;
  runner.StartCoroutine(SpawnSequence(this));
}

// `c` is valid only up to the next co_await, as the controller can be destroyed during a wait.
// Each wait is therefore followed by a new self.get(), and a gone controller ends the sequence
// quietly.
Routine CostumerControllerV::SpawnSequence(Ref<CostumerControllerV> self) {
  CostumerControllerV* c = self.get();
  if (!c) co_return;
  world().log.Info("spawn costumer cr");
  // Clears readyToDinner before the first wait, so the dinner cannot be started while the new wave
  // is being prepared.
  c->ClearFunctions();
  co_await Seconds(beforeSpawnTime);
  if (!(c = self.get())) co_return;
  if (!c->serviceManager) c->serviceManager = ActiveServiceManager();
  ServiceManager* sm = c->serviceManager.get();
  if (!sm) {
    world().log.Error(c->gameObject().Path() + ": CostumerControllerV: no order manager; no wave");
    co_return;
  }
  // Brings the list of open counters up to date; the wave's size depends on it, so this precedes
  // CreateCostumers.
  sm->AdjustCanBeOrderedList();
  co_await EndOfFrame();
  if (!(c = self.get())) co_return;
  world().log.Info("create costumer");
  if (sm->serviceAreaSMList.empty()) co_return;  // no counter open: no wave
  c->CreateCostumers();
  co_await Seconds(beforeSpawnTime);
  if (!(c = self.get())) co_return;
  world().log.Info("adjust goal count");
  if (OrderPanel* panel = Seam<OrderPanel>::Find()) panel->AdjustGoalFoodCount();
  // Set last: until here StartDinner returns at once, and a sequence that ended early leaves it
  // false.
  c->readyToDinner = true;
  if (c->spawnAmount > kWallWaveSize)
    if (WallBlendShape1* wall = WallBlendShape1::instance.get()) wall->ExpandWall();
}

void CostumerControllerV::CreateCostumers() {
  ServiceManager* sm = serviceManager.get();
  if (!sm || sm->serviceAreaSMList.empty() || customerSpawnNumbers.empty()) {
    world().log.Error(gameObject().Path() + ": CostumerControllerV: no wave size for " +
                      std::to_string(sm ? sm->serviceAreaSMList.size() : 0) + " open counters");
    return;
  }
  // One open counter reads entry 0. With customerSpawnNumbers of {4, 6, 8}, two counters give 6,
  // and five log an error and give 8.
  std::size_t index = sm->serviceAreaSMList.size() - 1;
  if (index >= customerSpawnNumbers.size()) {
    world().log.Error(gameObject().Path() + ": CostumerControllerV.customerSpawnNumbers has no entry for " +
                      std::to_string(index + 1) + " open counters; its last entry is used");
    index = customerSpawnNumbers.size() - 1;
  }
  // The random offset may bring n to zero or below; the loop then makes nobody and no shortage is
  // logged.
  const int n = customerSpawnNumbers[index] + world().random.Range(randomRange.x, randomRange.y);
  // Said every wave: put together in place rather than in a string of its own.
  constexpr std::string_view kCountLine = "Customer Count: ";
  // Twelve characters hold any 32-bit int, whose longest form, -2147483648, takes eleven, so
  // to_chars cannot run out of room.
  char line[kCountLine.size() + 12];
  kCountLine.copy(line, kCountLine.size());
  const char* end = std::to_chars(line + kCountLine.size(), line + sizeof line, n).ptr;
  world().log.Info(std::string_view(line, static_cast<std::size_t>(end - line)));

  CostumerPool* pool = CostumerPool::instance.get();
  GameObject* spawn = spawnPos.get();
  const Vec3 at = spawn ? spawn->position() : gameObject().position();
  TableManager* tables = ActiveTableManager();
  TrayTextManager* label = ActiveTrayTextManager();
  int made = 0;
  for (int i = 0; i < n; ++i) {
    GameObject* obj = pool ? pool->GetFromPool(spawn, at) : nullptr;
    CostumerNew* c = obj ? obj->GetComponent<CostumerNew>() : nullptr;
    // The first failure ends the wave, whether the pool is missing, has nobody left or gave an
    // object without the component.
    if (!c) break;
    // A pooled customer may still carry the state of its last visit, so its orders and flags are
    // reset and its links set before FirstTarget and CreateOrder put it to work.
    c->SetEnabled(true);
    c->orders.clear();
    c->canTrigger = true;
    c->shouldTakeOrder = false;
    c->customerController = this;
    c->tableManager = tables;
    c->trayTextManager = label;
    c->serviceManager = sm;
    costumers.emplace_back(c);
    if (GameObject* target = firstTarget.get()) c->FirstTarget(*target);
    c->CreateOrder();
    ++made;
  }
  // A wave the pool cannot fill comes as far as it can: only those who came
  // are counted, so that the dinner still ends when they have all left.
  if (made < n)
    world().log.Error(gameObject().Path() + ": CostumerControllerV: the customer pool was " +
                      std::to_string(n - made) + " short of the wave of " + std::to_string(n) + "; " +
                      std::to_string(made) + " came");
  // OnSendBackCustomer counts this up by one per departure, so it reaches spawnAmount when the
  // whole wave has left: with spawnAmount 10 and 7 made it starts at 3.
  spawnCount = spawnAmount - made;
  sm->goalFoodAmount = made;
  lastActiveCustomerController = this;
}

void CostumerControllerV::ClearFunctions() {
  costumers.clear();
  spawnCount = 0;
  readyToDinner = false;
}

bool CostumerControllerV::RemoveCostumer(const CostumerNew& c) {
  // Compares addresses; an entry whose customer is gone reads as null and never matches.
  auto it = std::find_if(costumers.begin(), costumers.end(), [&](const Ref<CostumerNew>& r) { return r.get() == &c; });
  if (it == costumers.end()) return false;
  costumers.erase(it);
  return true;
}

bool CostumerControllerV::HasCostumer(const CostumerNew& c) const {
  return std::any_of(costumers.begin(), costumers.end(), [&](const Ref<CostumerNew>& r) { return r.get() == &c; });
}

// ------------------------------------------------------------ the dinner

Routine CostumerControllerV::DinnerServeStartButtonEvent() { return StartDinner(this); }

Routine CostumerControllerV::StartDinner(Ref<CostumerControllerV> self) {
  CostumerControllerV* c = self.get();
  if (!c || !c->readyToDinner) co_return;
  // Lowered before the first wait, so a second press during the delays finds it false and does
  // nothing.
  c->readyToDinner = false;
  if (DinnerManager* dinner = DinnerManager::Instance()) dinner->StartDinner();
  co_await Seconds(kObstaclesDelay);
  if (!(c = self.get())) co_return;
  if (GameObject* obstacles = c->navMeshObstacles.get()) obstacles->SetActive(true);
  // The door obstacle is switched off before the second wait, ahead of the first customer's move.
  c->SwitchDoorObstacle(false);
  co_await Seconds(kReleaseDelay);
  if (!(c = self.get())) co_return;
  c->StartCostumer();
}

void CostumerControllerV::StartCostumer() { StartCoroutine(Release()); }

Routine CostumerControllerV::Release() {
  // Walks a copy, because customers can be removed from `costumers` while this waits between two
  // releases, which would shift the indices.
  releaseOrder_.assign(costumers.begin(), costumers.end());
  std::size_t i = 0;
  while (i < releaseOrder_.size()) {
    // While is_Wait is set the index stays put, so the same customer is tried again after
    // startMoveTime and nobody loses a turn. A customer that is gone or inactive is passed over
    // but still uses up one interval.
    if (!is_Wait) {
      CostumerNew* c = releaseOrder_[i].get();
      if (c && c->gameObject().activeInHierarchy()) c->StartMove();
      ++i;
    }
    co_await Seconds(startMoveTime);
  }
}

void CostumerControllerV::OnSendBackCustomer() {
  ++spawnCount;
  // One active customer in the list keeps the dinner going. The customer reporting must already be
  // off the list or inactive, or it would count as still present.
  for (const Ref<CostumerNew>& r : costumers)
    if (const CostumerNew* c = r.get(); c && c->gameObject().activeInHierarchy()) return;
  DinnerManager* dinner = DinnerManager::Instance();
  // Outside a dinner a departure is only counted; doors, obstacles and order counts stay as they
  // are.
  if (!dinner || !dinner->OnDinner()) return;
  if (isMapChangeEndDinner)
    dinner->EndMapChangeDinner();
  else
    dinner->EndDinner();
  // Undoes what StartDinner switched and resets the order counts, leaving the room ready for the
  // next wave.
  SwitchDoorObstacle(true);
  if (GameObject* obstacles = navMeshObstacles.get()) obstacles->SetActive(false);
  if (ServiceManager* sm = serviceManager.get()) sm->ResetOrderCounts();
}

void CostumerControllerV::OnMapChange(ServiceManager& sm, CostumerControllerV*, bool) {
  isMapChangeEndDinner = true;
  // Each customer still counts as in play while it reports, so none of
  // them ends the dinner on its own; the dinner ends below, once.
  releaseOrder_.assign(costumers.begin(), costumers.end());
  // Sending a customer back may change `costumers`, so the loop runs over the copy.
  for (const Ref<CostumerNew>& r : releaseOrder_)
    if (CostumerNew* c = r.get(); c && c->gameObject().activeInHierarchy()) c->SendCostumerBack(false);
  // Zeroes the counts of the active kinds only; a kind without an entry is skipped.
  for (PoolTypes kind : sm.activeOrderList)
    if (int* count = sm.orderCountList.Find(kind)) *count = 0;
  if (DinnerManager* dinner = DinnerManager::Instance()) dinner->EndMapChangeDinner();
  costumers.clear();
}

void CostumerControllerV::SwitchDoorObstacle(bool on) {
  if (GameObject* door = doorObstacle.get()) door->SetActive(on);
}

// ------------------------------------------------------------ eating time

void CostumerControllerV::SetWaitMultiplierOfLevel(int level) {
  // A level out of range keeps the current multiplier, unlike the wave size, which falls back to
  // its last entry. With {1.0, 0.8}, level 1 gives 0.8 and level 2 logs an error and changes
  // nothing.
  if (level < 0 || level >= static_cast<int>(customerWaitMultipliers.size())) {
    world().log.Error(gameObject().Path() + ": CostumerControllerV.customerWaitMultipliers has no entry for level " +
                      std::to_string(level) + "; the multiplier stays " + std::to_string(customerWaitMultiplier));
    return;
  }
  customerWaitMultiplier = customerWaitMultipliers[static_cast<std::size_t>(level)];
}

void CostumerControllerV::UpgradeCustomerWaitMultiplierStart() {
  SetWaitMultiplierOfLevel(world().store->GetInt(StoredKeys::SkillLevel(SkillType::CustomerFoodSpeed), 0));
}

void CostumerControllerV::UpgradeCustomerWaitMultiplier() {
  // Applies the entry one above the stored level: with 1 stored this uses entry 2, where the
  // version called from Start uses entry 1.
  SetWaitMultiplierOfLevel(world().store->GetInt(StoredKeys::SkillLevel(SkillType::CustomerFoodSpeed), 0) + 1);
}

// ------------------------------------------------------------ doors

void CostumerControllerV::DoorAnim() { doorWings_.Rattle(world().tweens, doorLeft.get(), doorRight.get()); }

void CostumerControllerV::KillDoorAnimSequences() {
  // Must go through the same doorWings_ that DoorAnim used; opening and closing are static calls
  // that need no such object.
  doorWings_.Still(world().tweens, doorLeft.get(), doorRight.get());
}

void CostumerControllerV::OpenDoor() { DoorWings::Open(world().tweens, doorLeft.get(), doorRight.get()); }

void CostumerControllerV::CloseDoor() { DoorWings::Close(world().tweens, doorLeft.get(), doorRight.get()); }

}  // namespace bistro
