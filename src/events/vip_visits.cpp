/*
 * Reads the stored count of VIP calls afresh each time, giving 0 when none is stored.
 */
#include "events/vip_visits.h"

#include "platform/core/world.h"

namespace bistro {

int VipCallCount() { return world().store->GetInt("vipCallCount", 0); }

}  // namespace bistro
