#pragma once
// A simple dish counter: takes the player's dishes of its kinds and counts
// them as food; nothing else.
#include "dining/counters/dish_counter.h"

namespace bistro {

class MeatServiceStackManager : public DishCounter {
  BISTRO_COMPONENT(MeatServiceStackManager)

 public:
  GameObject* ReturnMeat() { return RemoveStack(); }
};

}  // namespace bistro
