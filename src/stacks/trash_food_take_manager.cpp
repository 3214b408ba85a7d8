/*
 * Registers a stack component that adds no behaviour of its own.
 */
#include "stacks/trash_food_take_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrashFoodTakeManager);

}  // namespace bistro
