#pragma once
// The pot's consumer: every food box put into the pot becomes one filled
// recipe slot, and the box goes back to the pool.
#include "shared/callback_list.h"
#include "frame/pool.h"
#include "stacks/stack_manager.h"

namespace bistro {

// Where a consumed box is counted: the pot (PotTakeStackManager) adds one to
// the day's recipe entry for the food and fills its meal by one.
class PotIntake {
 public:
  virtual void CountFood(PoolTypes food) = 0;

 protected:
  ~PotIntake() = default;
};

class FoodTakeStackManager : public StackManager {
  BISTRO_COMPONENT(FoodTakeStackManager)

 public:
  // The pot it serves: its stack holds the boxes put in, and it counts them
  // as a PotIntake.
  Ref<StackManager> potTakeStackManager;
  CallbackList OnFoodBoxAddFinished;

  void Describe(FieldVisitor& v) override;

  void OnFoodBoxAdded(FoodElementStackManager& foodStackList);
  Routine OnFoodBoxAddedCR(Ref<FoodElementStackManager> foodStackList);
};

}  // namespace bistro
