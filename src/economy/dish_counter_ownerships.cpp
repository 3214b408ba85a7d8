/*
 * Registers both zone components and describes their fields, the shared Ownership ones first and
 * then the counter each zone switches on.
 */
#include "economy/dish_counter_ownerships.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MeatServiceOwnership);
BISTRO_REGISTER_COMPONENT(SaladServiceOwnership);

void MeatServiceOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "meatServiceStackManager", meatServiceStackManager);
}

void SaladServiceOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "saladServiceStackManager", saladServiceStackManager);
}

}  // namespace bistro
