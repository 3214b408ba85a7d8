/*
 * Calls analytics Setup on Awake; a world without analytics skips it.
 */
#include "frame/sdk_init.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SDKInit);

void SDKInit::Awake() {
  if (world().analytics) world().analytics->Setup();
}

}  // namespace bistro
