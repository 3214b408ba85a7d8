/*
 * Registers the BroccoliCook component; no behaviour is defined in this source.
 */
#include "kitchen/broccoli_cook.h"

#include "platform/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(BroccoliCook);

}  // namespace bistro
