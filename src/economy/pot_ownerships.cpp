/*
 * Two Ownership variants that differ in the stack they enable; each describes the base fields
 * first, then adds its own reference.
 */
#include "economy/pot_ownerships.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(FoodServiceOwnership);
BISTRO_REGISTER_COMPONENT(PotOwnership);

void FoodServiceOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "foodServiceStackManager", foodServiceStackManager);
}

void PotOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "potTakeStackManager", potTakeStackManager);
}

}  // namespace bistro
