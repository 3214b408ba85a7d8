/*
 * Registers the meat counter component; its intake loop comes from DishCounter.
 */
#include "dining/counters/meat_service_stack_manager.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MeatServiceStackManager);

}  // namespace bistro
