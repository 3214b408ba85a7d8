/*
 * Makes NachosCook known to the component registry and nothing more.
 */
#include "kitchen/nachos_cook.h"

#include "platform/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(NachosCook);

}  // namespace bistro
