/*
 * Registers the banknote component; the class itself is complete in its header.
 */
#include "stacks/money_price.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyPrice);

}  // namespace bistro
