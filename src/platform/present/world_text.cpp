/*
 * Registers WorldText as a component; its fields are described inline.
 */
#include "platform/present/world_text.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(WorldText);

}  // namespace bistro
