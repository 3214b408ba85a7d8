/*
 * Registers the new area's zone, which adds no behaviour to Ownership.
 */
#include "economy/new_area_ownership.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(NewAreaOwnership);

}  // namespace bistro
