/*
 * Registers BroccoliCook, which overrides nothing and so cooks by Cook's own steps.
 */
#include "kitchen/recipes/broccoli_cook.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(BroccoliCook);

}  // namespace bistro
