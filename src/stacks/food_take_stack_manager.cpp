/*
 * Turns a box put into the pot into a counted ingredient: the pot counts the food, its top object
 * returns to the pool, and then the listeners are told.
 */
#include "stacks/food_take_stack_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(FoodTakeStackManager);

void FoodTakeStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "potTakeStackManager", potTakeStackManager);
}

void FoodTakeStackManager::OnFoodBoxAdded(FoodElementStackManager& foodStackList) {
  StartCoroutine(OnFoodBoxAddedCR(&foodStackList));
}

Routine FoodTakeStackManager::OnFoodBoxAddedCR(Ref<FoodElementStackManager> foodStackList) {
  if (StackManager* pot = potTakeStackManager.get()) {
    if (FoodElementStackManager* box = foodStackList.get())
      if (auto* intake = dynamic_cast<PotIntake*>(pot)) intake->CountFood(box->foodType);
    // Removal goes through the pot's own stack, so its count drops along with the box.
    if (GameObject* top = pot->RemoveStack())
      if (Pool* pool = Pool::Instance()) pool->SendBack(top);
  }
  // Fires even when no pot is set, so listeners can't take it as proof that food was counted.
  OnFoodBoxAddFinished.Invoke();
  co_await NextFrame();
}

}  // namespace bistro
