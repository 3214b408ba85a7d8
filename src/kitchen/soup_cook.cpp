/*
 * Registers SoupCook with the component registry during static initialisation.
 */
#include "kitchen/soup_cook.h"

#include "platform/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SoupCook);

}  // namespace bistro
