/*
 * Keeps two sets of numbers: what the wave may order, and what food the dinner has left to
 * promise. Sellable kinds pass from activeOrderList through a random draw into canBeOrderedList,
 * and CreateOrder picks from that. Counters feed two per-kind maps, dishes counted and dishes
 * reserved, which IsFoodFinished compares. Registration creates the entries the later calls look
 * up, so it has to come first, and the draw has to come before the first order.
 */
#include "dining/orders/service_manager.h"

#include <algorithm>
#include <string>

#include "dining/counters/service_area_sm.h"
#include "dining/orders/dinner_events.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ServiceManager);

namespace {

std::string KindName(PoolTypes kind) { return std::string(PoolTypeName(kind)); }

bool Contains(const std::vector<PoolTypes>& list, PoolTypes kind) {
  return std::find(list.begin(), list.end(), kind) != list.end();
}

// An element counts when the search over the elements before it comes back empty-handed, so a list
// of A, B, A gives 2.
int DistinctKinds(const std::vector<PoolTypes>& list) {
  int n = 0;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (std::find(list.begin(), it, *it) == it) ++n;
  return n;
}

}  // namespace

void ServiceManager::OrderDatas::Describe(FieldVisitor& v) {
  Field(v, "orderType", orderType);
  Field(v, "serviceAreaSM", serviceAreaSM);
  Field(v, "orderPrice", orderPrice);
}

void ServiceManager::Describe(FieldVisitor& v) {
  Field(v, "foodAmount", foodAmount);
  Field(v, "goalFoodAmount", goalFoodAmount);
  Field(v, "initialFoodCount", initialFoodCount);
  Field(v, "customerNumber", customerNumber);
  Field(v, "serviceAreaSMList", serviceAreaSMList);
  Field(v, "orderDataList", orderDataList);
  Field(v, "activeOrderList", activeOrderList);
  Field(v, "canBeOrderedList", canBeOrderedList);
  Field(v, "orderCountList", orderCountList);
  Field(v, "serviceAreaSMListByType", serviceAreaSMListByType);
  Field(v, "customerNumberListByType", customerNumberListByType);
  Field(v, "initialFoodCountsByType", initialFoodCountsByType);
  Field(v, "maxOrderCount", maxOrderCount_);
}

void ServiceManager::Awake() { instance = this; }

// The provider is looked up once, here; one that appears later is not subscribed to, and
// CheckFoods then has to be called directly.
void ServiceManager::Start() {
  if (DinnerEvents* dinner = Seam<DinnerEvents>::Find())
    onDinnerStarted_ = dinner->OnDinnerStarted().Add([this] { CheckFoods(); });
}

// For a kind already counted, the first TryAdd fails and the second is not tried, so the counts
// gathered so far stay as they were.
bool ServiceManager::AdjustServiceAreaLists(ServiceAreaSM& counter) {
  serviceAreaSMList.push_back(&counter);
  // The per-kind maps hold one counter per kind; a second one of a kind is
  // still in the list, so its dishes count in the dinner's total.
  if (!customerNumberListByType.TryAdd(counter.type, 0) || !initialFoodCountsByType.TryAdd(counter.type, 0)) {
    world().log.Error("ServiceManager: a counter of " + KindName(counter.type) + " registered twice (" +
                      counter.gameObject().name() + "); its registration stops there");
    return false;
  }
  return true;
}

// The kind joins activeOrderList before the duplicate test, so that list can hold a kind twice,
// which makes it likelier in the draw. A kind without a row in orderDataList still registers; it
// just gets no counter in serviceAreaSMListByType.
bool ServiceManager::AdjustOrderLists(PoolTypes order) {
  activeOrderList.push_back(order);
  if (!orderCountList.TryAdd(order, 0)) {
    world().log.Error("ServiceManager: the kind " + KindName(order) +
                      " registered twice; its registration stops there");
    return false;
  }
  for (OrderDatas& data : orderDataList) {
    if (data.orderType != order) continue;
    if (!serviceAreaSMListByType.TryAdd(order, data.serviceAreaSM)) {
      world().log.Error("ServiceManager: orderDataList names a counter for " + KindName(order) +
                        " twice; its registration stops there");
      return false;
    }
  }
  return true;
}

// Stops at kMostOfferedKinds: 2 becomes 3, and 3 stays 3.
void ServiceManager::IncreaseMaxOrderCount() { maxOrderCount_ = std::min(maxOrderCount_ + 1, kMostOfferedKinds); }

// Draws with rejection: a pick already in the list is thrown away and drawn again. That ends only
// if enough different kinds exist, hence the cap on distinct kinds rather than on list length.
// With A, B, B sellable and three wanted, the cap is 2. With nothing sellable it is 0, so the loop
// never asks for a random index into an empty list.
void ServiceManager::AdjustCanBeOrderedList() {
  canBeOrderedList.clear();
  if (maxOrderCount_ <= 0) return;
  int wanted = maxOrderCount_;
  int distinct = DistinctKinds(activeOrderList);
  if (distinct < wanted) {
    // Drawing for more kinds than there are would never end.
    world().log.Error("ServiceManager: " + std::to_string(wanted) + " kinds to offer but only " +
                      std::to_string(distinct) + " sellable; offering every one there is");
    wanted = distinct;
  }
  const int n = static_cast<int>(activeOrderList.size());
  while (static_cast<int>(canBeOrderedList.size()) < wanted) {
    PoolTypes pick = activeOrderList[static_cast<std::size_t>(world().random.Range(0, n))];
    if (!Contains(canBeOrderedList, pick)) canBeOrderedList.push_back(pick);
  }
}

// Every offered kind is equally likely, since the draw left no repeats in canBeOrderedList. The
// count is raised at the order, not at the serving.
PoolTypes ServiceManager::CreateOrder() {
  if (canBeOrderedList.empty()) return PoolTypes::None;
  const int n = static_cast<int>(canBeOrderedList.size());
  PoolTypes order = canBeOrderedList[static_cast<std::size_t>(world().random.Range(0, n))];
  if (int* count = orderCountList.Find(order)) ++*count;
  return order;
}

// The pointer leads into the map's vector, so use it at once: a later TryAdd on the same map may
// move the entries.
int* ServiceManager::KindEntryOf(KindMap<int>& map, std::string_view mapName, PoolTypes kind) {
  int* entry = map.Find(kind);
  if (!entry)
    world().log.Error("ServiceManager: no counter registered for " + KindName(kind) + " (" + std::string(mapName) +
                      "); it counts as finished");
  return entry;
}

void ServiceManager::ReserveFood(PoolTypes kind) {
  if (int* reserved = KindEntryOf(customerNumberListByType, "customerNumberListByType", kind)) ++*reserved;
}

// The totals rise even when the kind has no entry, so they can exceed the sum of the per-kind
// counts.
void ServiceManager::CountDeliveredDish(PoolTypes kind) {
  if (int* counted = KindEntryOf(initialFoodCountsByType, "initialFoodCountsByType", kind)) ++*counted;
  ++foodAmount;
  ++initialFoodCount;
}

// With 3 dishes counted, 2 reservations leave the kind available and the third finishes it. A
// registered kind with no dishes is finished from the start, as 0 >= 0.
bool ServiceManager::IsFoodFinished(PoolTypes kind) {
  const int* reserved = KindEntryOf(customerNumberListByType, "customerNumberListByType", kind);
  if (!reserved) return true;
  const int* counted = KindEntryOf(initialFoodCountsByType, "initialFoodCountsByType", kind);
  if (!counted) return true;
  return *reserved >= *counted;
}

void ServiceManager::AddFood(int n) {
  foodAmount += n;
  initialFoodCount += n;
}

// initialFoodCount is left alone so that it keeps the amount supplied: after a start with 10
// dishes and 3 removed, foodAmount is 7 and initialFoodCount still 10.
void ServiceManager::RemoveFood(int n) { foodAmount -= n; }

// Overwrites the running counts instead of adding to them, so deliveries made before the dinner
// are not counted twice. Counters of two kinds holding 4 and 3 dishes give totals of 7 and
// per-kind counts of 4 and 3, with no reservations.
void ServiceManager::CheckFoods() {
  foodAmount = 0;
  customerNumber = 0;
  for (const Ref<ServiceAreaSM>& ref : serviceAreaSMList) {
    ServiceAreaSM* counter = ref.get();
    if (!counter) continue;
    const int dishes = counter->count();
    foodAmount += dishes;
    if (int* counted = KindEntryOf(initialFoodCountsByType, "initialFoodCountsByType", counter->type))
      *counted = dishes;
    if (int* reserved = KindEntryOf(customerNumberListByType, "customerNumberListByType", counter->type))
      *reserved = 0;
  }
  initialFoodCount = foodAmount;
}

// Sets the counts to zero but keeps the entries, because a removed entry would let the same kind
// register again.
void ServiceManager::ResetOrderCounts() {
  for (PoolTypes kind : activeOrderList)
    if (int* count = orderCountList.Find(kind)) *count = 0;
}

}  // namespace bistro
