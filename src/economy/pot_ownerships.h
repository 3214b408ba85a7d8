#pragma once
// The purchase zones of the soup pot and of the pot counter: buying one
// switches it on. Neither the pot nor its counter is in the game yet, so
// each zone takes the station's stack, whatever its kind.
#include "economy/ownership.h"
#include "stacks/stack_manager.h"

namespace bistro {

class FoodServiceOwnership : public Ownership {
  BISTRO_COMPONENT(FoodServiceOwnership)

 public:
  Ref<StackManager> foodServiceStackManager;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override { Enable(foodServiceStackManager); }
  void OnCheckOpen(bool opened) override {
    if (opened) Enable(foodServiceStackManager);
  }
};

class PotOwnership : public Ownership {
  BISTRO_COMPONENT(PotOwnership)

 public:
  Ref<StackManager> potTakeStackManager;

  void Describe(FieldVisitor& v) override;
  void OnSetOpen() override { Enable(potTakeStackManager); }
  void OnCheckOpen(bool opened) override {
    if (opened) Enable(potTakeStackManager);
  }
};

}  // namespace bistro
