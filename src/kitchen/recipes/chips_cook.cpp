/*
 * Registers ChipsCook, which takes its whole cooking sequence from FryerCook.
 */
#include "kitchen/recipes/chips_cook.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ChipsCook);

}  // namespace bistro
