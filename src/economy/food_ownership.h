#pragma once
// The purchase zone of a food crate: buying it switches the crate on.
#include "economy/ownership.h"
#include "stacks/food_stack_manager.h"

namespace bistro {

class FoodOwnership : public Ownership {
  BISTRO_COMPONENT(FoodOwnership)

 public:
  Ref<FoodStackManager> foodStackManager;
  // Whether the crate's recipe had become available (stored per zone); kept
  // for the recipe gate, which nothing in the game starts yet.
  bool isAlready = false;
  bool iOpened = false;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override;
  void OnCheckOpen(bool opened) override;
};

}  // namespace bistro
