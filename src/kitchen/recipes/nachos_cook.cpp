/*
 * Registers NachosCook by name, so that scene files can create it.
 */
#include "kitchen/recipes/nachos_cook.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(NachosCook);

}  // namespace bistro
