/*
 * Registers SoupCook, with its own full-sign rules, under its type name.
 */
#include "kitchen/recipes/soup_cook.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SoupCook);

}  // namespace bistro
