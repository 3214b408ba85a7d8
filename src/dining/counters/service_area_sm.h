#pragma once
// A service counter at the customers' path: it takes ready dishes of its kinds
// from the player's front stack while the player stands in its zone, and the
// customers of its kind take them from it. Its price follows the price level
// all counters share.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/present/world_text.h"
#include "platform/time/routine.h"
#include "stacks/stack_manager.h"

namespace bistro {

class ServiceAreaSM : public StackManager {
  BISTRO_COMPONENT(ServiceAreaSM)

 public:
  bool isPvP = false;
  ObjRef PvPPoint;  // where the versus opponent stands to deliver
  int maxCapacity = 0;
  std::vector<std::string> types;  // kind names taken from the player
  PoolTypes type = PoolTypes::None;  // the kind served
  std::vector<int> prices;          // by price level
  int price = 0;
  Ref<WorldText> priceTxt;
  bool isStop = false;
  float takePeriod = 0.2f;

  // Cached price level; -1 until first read in the world that reads it.
  static inline thread_local int _serviceAreaPriceLevel = -1;
  // The enabled counters outside the versus arena; those of another world
  // read as none.
  static inline thread_local std::vector<Ref<ServiceAreaSM>> activeServiceAreas;

  static constexpr int kServeTutorialStep = 7;

  // The price level of every counter: loaded from the store on first read,
  // stored on every write.
  static int ServiceAreaPriceLevel();
  static void SetServiceAreaPriceLevel(int level);

  // The money-gain skill was chosen; its stored level is raised after this.
  void UpgradePricesButton();
  static void UpgradePrices();
  void upgradePrices();
  // A customer takes its dish: the top one.
  GameObject* ReturnSalad();

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  bool hasCapacity() const { return count() < maxCapacity; }

 private:
  Routine TakeFromPlayer();
  Routine TakeFromOpponent();
  void CountPlayerDish(PoolTypes kind, Vec3 from);
};

}  // namespace bistro
