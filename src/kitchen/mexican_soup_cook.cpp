/*
 * Registers MexicanSoupCook as a component and adds no behaviour here.
 */
#include "kitchen/mexican_soup_cook.h"

#include "platform/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MexicanSoupCook);

}  // namespace bistro
