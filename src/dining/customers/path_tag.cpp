/*
 * Registers the tag component; its fields and lookup live in the header.
 */
#include "dining/customers/path_tag.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PathTag);

}  // namespace bistro
