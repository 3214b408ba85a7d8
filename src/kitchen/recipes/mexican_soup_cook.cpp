/*
 * Registers MexicanSoupCook, whose cooking comes from SoupShapeCook.
 */
#include "kitchen/recipes/mexican_soup_cook.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MexicanSoupCook);

}  // namespace bistro
