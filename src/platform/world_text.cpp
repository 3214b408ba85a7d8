/*
 * Registers WorldText with the component registry and does nothing else.
 */
#include "platform/world_text.h"

#include "platform/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(WorldText);

}  // namespace bistro
