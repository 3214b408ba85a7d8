/*
 * Takes dishes onto a counter from the player or the versus opponent while they stand in its
 * trigger, and prices it by a level that is shared and stored. Each entry starts a coroutine that
 * moves one dish per takePeriod and then reports it, to the level's orders or to the versus match.
 * Enabled counters outside the versus arena list themselves in activeServiceAreas, which is how
 * UpgradePrices reaches them.
 */
#include "dining/counters/service_area_sm.h"

#include <algorithm>
#include <string>

#include "dining/counters/dish_intake.h"
#include "dining/counters/tray_text_manager.h"
#include "dining/counters/versus_service.h"
#include "dining/orders/level_dining.h"
#include "dining/orders/service_manager.h"
#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/order_panel.h"
#include "shared/stored_keys.h"
#include "shared/tags.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ServiceAreaSM);

void ServiceAreaSM::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "isPvP", isPvP);
  Field(v, "PvPPoint", PvPPoint);
  Field(v, "maxCapacity", maxCapacity);
  Field(v, "types", types);
  Field(v, "type", type);
  Field(v, "prices", prices);
  Field(v, "price", price);
  Field(v, "priceTxt", priceTxt);
  Field(v, "isStop", isStop);
  Field(v, "takePeriod", takePeriod);
}

namespace {

// The cache is one game's: a world that has not read it yet starts unread,
// so that worlds run one after another never see each other's level.
Scene::StaticKey priceLevelOwner;
thread_local uint32_t priceLevelCachedFor = 0;

void ForgetCacheOfAnotherWorld() {
  Scene::StaticSlot& owner = world().scene.Static(priceLevelOwner);
  // The slot holds no real component: its serial, drawn once per world, serves as that world's
  // mark. A mark other than the remembered one puts the cached level back to -1, which forces a
  // fresh read from the store.
  if (!owner.component) owner.component = Handle{0, NextSerial()};
  if (owner.component.serial != priceLevelCachedFor) {
    priceLevelCachedFor = owner.component.serial;
    ServiceAreaSM::_serviceAreaPriceLevel = -1;
  }
}

}  // namespace

int ServiceAreaSM::ServiceAreaPriceLevel() {
  ForgetCacheOfAnotherWorld();
  if (_serviceAreaPriceLevel == -1)
    _serviceAreaPriceLevel = world().store->GetInt(StoredKeys::kServiceAreaPriceLevel, 0);
  return _serviceAreaPriceLevel;
}

void ServiceAreaSM::SetServiceAreaPriceLevel(int level) {
  // Done before the write; otherwise the next read in a new world would throw away the level just
  // cached.
  ForgetCacheOfAnotherWorld();
  _serviceAreaPriceLevel = level;
  world().store->SetInt(StoredKeys::kServiceAreaPriceLevel, level);
}

void ServiceAreaSM::UpgradePricesButton() {
  // The skill's stored level is raised only later, hence the + 1: with 2 stored, the counters move
  // to price level 3 now.
  SetServiceAreaPriceLevel(world().store->GetInt(StoredKeys::SkillLevel(SkillType::MoneyGainIncrease), 0) + 1);
  UpgradePrices();
}

void ServiceAreaSM::UpgradePrices() {
  for (const Ref<ServiceAreaSM>& ref : activeServiceAreas)
    if (ServiceAreaSM* counter = ref.get()) counter->upgradePrices();
}

// With prices of {5, 8, 12}, level 1 gives 8, while level 3 or a negative level logs an error and
// gives 12. An empty list keeps the current price. The label is rewritten in every case.
void ServiceAreaSM::upgradePrices() {
  const int level = ServiceAreaPriceLevel();
  if (prices.empty()) {
    world().log.Error(gameObject().name() + ": ServiceAreaSM.prices is empty; the price stays " +
                      std::to_string(price));
  } else if (level < 0 || level >= static_cast<int>(prices.size())) {
    world().log.Error(gameObject().name() + ": ServiceAreaSM.prices has no entry for price level " +
                      std::to_string(level) + "; its last entry is used");
    price = prices.back();
  } else {
    price = prices[static_cast<std::size_t>(level)];
  }
  if (WorldText* label = priceTxt.get()) label->text = "$" + std::to_string(price);
}

GameObject* ServiceAreaSM::ReturnSalad() {
  GameObject* dish = RemoveStack();
  // The hint that the intake loops hide comes back once the last dish is gone.
  if (stacks.empty())
    if (GameObject* hint = inputvisual.get()) hint->SetActive(true);
  return dish;
}

void ServiceAreaSM::OnEnable() {
  if (!isPvP) {
    // Counters of an earlier world are gone; their entries read as none.
    std::erase_if(activeServiceAreas, [](const Ref<ServiceAreaSM>& r) { return !r; });
    // OnDisable takes the entry out again, so a counter that is switched off and on is listed
    // once.
    activeServiceAreas.push_back(this);
  }
  // Runs for versus counters too; they are not in the list, so UpgradePrices does not reach them
  // later.
  upgradePrices();
}

void ServiceAreaSM::OnDisable() {
  StopAllCoroutines();
  if (isPvP) return;
  Ref<ServiceAreaSM> self = this;
  std::erase_if(activeServiceAreas, [&](const Ref<ServiceAreaSM>& r) { return r == self || !r; });
}

void ServiceAreaSM::OnTriggerEnter(Collider& other) {
  GameObject& body = other.gameObject();
  if (body.CompareTag(Tags::kPlayer)) {
    isStop = false;
    StartCoroutine(TakeFromPlayer());
  } else if (body.CompareTag(Tags::kPvPPlayer)) {
    isStop = false;
    StartCoroutine(TakeFromOpponent());
  }
}

void ServiceAreaSM::OnTriggerExit(Collider& other) {
  GameObject& body = other.gameObject();
  // The loops read this after their current wait, so a departure takes effect at the next step
  // rather than at once.
  if (body.CompareTag(Tags::kPlayer) || body.CompareTag(Tags::kPvPPlayer)) isStop = true;
}

void ServiceAreaSM::CountPlayerDish(PoolTypes kind, Vec3 from) {
  // A versus dish returns here and touches neither the level's orders nor the tray label, the
  // tutorial or the order panel.
  if (isPvP) {
    if (VersusService* versus = Seam<VersusService>::Find()) versus->CountPlayerDish(kind, from);
    return;
  }
  if (ServiceManager* orders = ActiveServiceManager()) orders->CountDeliveredDish(kind);
  if (TrayTextManager* label = ActiveTrayTextManager()) label->ChangeText();
  TutorialSteps::EndIfStep(kServeTutorialStep, true);
  if (OrderPanel* panel = Seam<OrderPanel>::Find()) panel->AdjustGoalFoodCount();
}

// A player who leaves and comes back while this still waits starts a second
// one; both run until the counter is full, the player gone or the dishes out.
Routine ServiceAreaSM::TakeFromPlayer() {
  while (count() < maxCapacity && !isStop) {
    TakenDish taken = TakeDishFromPlayer(*this, types);
    if (!taken.moved) co_return;
    CountPlayerDish(taken.kind, taken.from);
    HideInputVisual();
    co_await Seconds(takePeriod);
  }
}

Routine ServiceAreaSM::TakeFromOpponent() {
  while (count() < maxCapacity && !isStop) {
    VersusService* versus = Seam<VersusService>::Find();
    StackManager* front = versus ? versus->OpponentFrontStack() : nullptr;
    Pool* pool = Pool::Instance();
    // Takes whatever is on top, without the check against `types` that the player's dishes go
    // through. The pool is required first, so that a removed dish can be handed back.
    GameObject* dish = front && pool ? front->RemoveStack() : nullptr;
    if (!dish) co_return;
    // Kind and position must be read before the plate goes back to the pool.
    PoolTypes kind = DishKindOf(*dish);
    Vec3 from = dish->position();
    pool->SendBack(dish);
    StackDish(*this, kind, from);
    // `versus` cannot be null here, since a dish was only found through its stack. The dish's own
    // kind and the kind this counter serves are passed separately, as they may differ.
    versus->CountOpponentDish(kind, type);
    HideInputVisual();
    co_await Seconds(takePeriod);
  }
}

}  // namespace bistro
