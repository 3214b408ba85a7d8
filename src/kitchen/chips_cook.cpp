/*
 * Registers the ChipsCook component; no behaviour is defined in this source.
 */
#include "kitchen/chips_cook.h"

#include "platform/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ChipsCook);

}  // namespace bistro
