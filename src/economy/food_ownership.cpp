/*
 * Enables the crate's stack manager at the purchase or when found open; isAlready and iOpened are
 * described as fields but decide nothing here.
 */
#include "economy/food_ownership.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(FoodOwnership);

void FoodOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "foodStackManager", foodStackManager);
  Field(v, "isAlready", isAlready);
  Field(v, "iOpened", iOpened);
}

void FoodOwnership::OnSetOpen() { Enable(foodStackManager); }

void FoodOwnership::OnCheckOpen(bool opened) {
  if (opened) Enable(foodStackManager);
}

}  // namespace bistro
