#pragma once
// The staff roster of a scene: every helper the staff upgrades reach, hired
// or not, and the crates and soup pots among which food and pot helpers pick
// where to go, the first that fits in list order.
#include <vector>

#include "economy/upgrade_targets.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "shared/pool_types.h"
#include "stacks/food_stack_manager.h"

namespace bistro {

class Helper;
class HelperPot;

class HelperSystem : public Component, public HelperRoster {
  BISTRO_COMPONENT(HelperSystem)

 public:
  static inline WorldInstance<HelperSystem> instance;  // the last one created

  // Reference points of the staff area, for the scene's author.
  ObjRef trashPoint, trayPoint, trayTakePoint, tablePoint, dishPoint;
  std::vector<Ref<FoodStackManager>> foodManagers;  // in priority order
  std::vector<ObjRef> potManagers;                  // the soup pots, in priority order
  ObjRef servicePoint;
  std::vector<PoolTypes> recipe;  // the ingredient kinds of the recipe last handed out
  std::vector<Ref<Helper>> helperList;

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  // The day's recipe, kept in `recipe` and returned.
  const std::vector<PoolTypes>& NewRecipe();
  // The first opened pot; none without one.
  HelperPot* GetActivePotPoint() const;
  // The helper point of the first crate of that food; none without one.
  GameObject* GetNeededFood(PoolTypes neededType) const;
  // The helper point of the first pot whose food is ready; none while none is.
  GameObject* ReturnReadyPos() const;

  void UpgradeHelper(int trayCapacity, int dishCapacity, int foodCapacity, int trolleyCapacity, int speed) override;
};

}  // namespace bistro
