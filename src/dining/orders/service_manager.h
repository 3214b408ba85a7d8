#pragma once
// A level's order manager: the dish kinds the level sells, the kinds offered
// to the current wave, how many of the wave ordered each, and how much food
// the running dinner has for its customers.
#include <string_view>
#include <vector>

#include "shared/kind_map.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "shared/callback_list.h"
#include "shared/pool_types.h"

namespace bistro {

class ServiceAreaSM;

class ServiceManager : public Component {
  BISTRO_COMPONENT(ServiceManager)

 public:
  struct OrderDatas {
    PoolTypes orderType = PoolTypes::None;
    Ref<ServiceAreaSM> serviceAreaSM;
    int orderPrice = 0;  // what a take-away customer adds for one dish
    void Describe(FieldVisitor& v);
  };

  int foodAmount = 0;
  int goalFoodAmount = 0;
  int initialFoodCount = 0;
  int customerNumber = 0;
  std::vector<Ref<ServiceAreaSM>> serviceAreaSMList;  // in opening order
  std::vector<OrderDatas> orderDataList;
  std::vector<PoolTypes> activeOrderList;   // in unlock order
  std::vector<PoolTypes> canBeOrderedList;  // offered to the current wave
  KindMap<int> orderCountList;
  KindMap<Ref<ServiceAreaSM>> serviceAreaSMListByType;
  KindMap<int> customerNumberListByType;
  KindMap<int> initialFoodCountsByType;

  // A wave never offers more kinds than this.
  static constexpr int kMostOfferedKinds = 3;

  static inline WorldInstance<ServiceManager> instance;  // the last one created

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // A counter opened (or found open): its kind starts being counted. False
  // when its kind was already counted; the registration stopped there.
  bool AdjustServiceAreaLists(ServiceAreaSM& counter);
  // A kind made sellable. False when it was already registered; the
  // registration stopped there and the caller must not raise the offer.
  bool AdjustOrderLists(PoolTypes order);
  void IncreaseMaxOrderCount();
  // Draws the kinds offered to the next wave.
  void AdjustCanBeOrderedList();

  // What a customer's order asks of the manager: one of the offered kinds,
  // counted for the wave. None when nothing is offered.
  PoolTypes CreateOrder();
  // A customer at the tray station reserves one dish of `kind`.
  void ReserveFood(PoolTypes kind);
  // A dish of `kind` delivered to a counter outside the versus arena.
  void CountDeliveredDish(PoolTypes kind);

  // True when every dish of `kind` counted so far is reserved, and for a kind
  // no counter serves.
  bool IsFoodFinished(PoolTypes kind);
  void AddFood(int n);
  void RemoveFood(int n);
  // At dinner start: the dishes on the counters are what the dinner has.
  void CheckFoods();
  void ResetOrderCounts();

  int maxOrderCount() const { return maxOrderCount_; }

 private:
  // The entry of `kind` in a per-kind map; none, with a line in the log
  // naming the kind and the map, when no counter registered it.
  int* KindEntryOf(KindMap<int>& map, std::string_view mapName, PoolTypes kind);

  int maxOrderCount_ = 0;
  CallbackConnection onDinnerStarted_;
};

}  // namespace bistro
