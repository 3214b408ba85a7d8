/*
 * Reads the VIP call count from the settings store, 0 when nothing is stored.
 */
#include "shared/vip_visits.h"

#include "platform/core/world.h"
#include "shared/stored_keys.h"

namespace bistro {

int VipCallCount() { return world().store->GetInt(StoredKeys::kVipCallCount, 0); }

}  // namespace bistro
