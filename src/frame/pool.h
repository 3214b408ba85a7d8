#pragma once
// The object pool. The hierarchy is the bookkeeping: an idle object is a child
// of its kind's sub-pool parent (inactive, so it is hidden and does not run);
// a handed-out one is a child of `Taken` or of whatever its user chose.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shared/pool_types.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"

namespace bistro {

class Pool : public Component {
  BISTRO_COMPONENT(Pool)

 public:
  static inline WorldInstance<Pool> instance;
  static Pool* Instance() { return instance.get(); }

  ObjRef Taken;

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  void CreatePool();
  void FillPool(std::string_view name, int number);
  void FillAllPools(int number);
  static void Set(GameObject& Obj, GameObject& Target);
  // The first idle object of a kind, untouched.
  GameObject* Return(std::string_view name) const;
  GameObject* Get(std::string_view name);
  GameObject* Get(PoolTypes type) { return Get(PoolTypeName(type)); }
  void SendBack(GameObject* Obj);
  void SendBackAfterTime(GameObject* _object, float _time);
  void SendBackAllChildrenOf(GameObject* Parent);
  void sendBackAllTakens();
  bool itExists(std::string_view Name) const;

  GameObject* SubPool(std::string_view name) const;
  // Kind names in the order the sub-pools were made.
  const std::vector<std::string>& kinds() const { return order_; }

  // The pre-fill made at creation, kind by kind.
  static constexpr std::pair<std::string_view, int> kPrefill[] = {
      {"Tray", 250},         {"FoodBox", 300},          {"Plate", 30},        {"PlateReady", 100},
      {"MoneyPrefab", 500},  {"MoneyGroupRotater", 250}, {"MoneyImage", 40},   {"FireExtinguish", 10},
      {"PoofParticle", 10},  {"TakeAwayBag", 100},
  };

 private:
  Routine SendBackLater(ObjRef obj, float time);
  void NotAKind(std::string_view Name) const;

  std::map<std::string, ObjRef, std::less<>> SubPoolDictionary;
  std::vector<std::string> order_;
};

// Reset hook on food boxes.
class FoodElementStackManager : public Component {
  BISTRO_COMPONENT(FoodElementStackManager)

 public:
  PoolTypes foodType = PoolTypes::None;
  void Describe(FieldVisitor& v) override;
  void OnSendBackPool();
};

// Reset hook on plates; children 0 to 11 are the dish models by kind.
class PlateElementStackManager : public Component {
  BISTRO_COMPONENT(PlateElementStackManager)

 public:
  PoolTypes plateType = PoolTypes::None;
  // Parts of the burger and taco assembly animations.
  ObjRef tomato, cheese, topBread, patty;
  ObjRef tomatoPoint, cheesePoint, topBreadPoint, pattyPoint;
  ObjRef mince, lavashRenderer;

  void Describe(FieldVisitor& v) override;
  void OnSendBackPool();
  void EnableFood();
};

// Marks cooked items.
class CookedElementStackManager : public Component {
  BISTRO_COMPONENT(CookedElementStackManager)
};

}  // namespace bistro
