#pragma once
// A simple dish counter like the meat one, whose deliveries also end the
// tutorial's serving step while it runs.
#include "dining/counters/dish_counter.h"

namespace bistro {

class SaladServiceStackManager : public DishCounter {
  BISTRO_COMPONENT(SaladServiceStackManager)

 public:
  GameObject* ReturnSalad() { return RemoveStack(); }
  void MergeNewFood(PoolTypes) {}

  static constexpr int kServeTutorialStep = 7;

 protected:
  void AfterDish() override;
};

}  // namespace bistro
