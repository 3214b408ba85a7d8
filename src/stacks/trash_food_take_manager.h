#pragma once
// Food boxes dropped here are simply gone: nothing is counted.
#include "stacks/stack_manager.h"

namespace bistro {

class FoodElementStackManager;

class TrashFoodTakeManager : public StackManager {
  BISTRO_COMPONENT(TrashFoodTakeManager)

 public:
  void OnFoodBoxAdded(FoodElementStackManager* foodStackList) { (void)foodStackList; }
};

}  // namespace bistro
