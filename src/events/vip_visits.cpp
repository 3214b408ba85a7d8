#include "events/vip_visits.h"

#include "platform/world.h"

namespace bistro {

int VipCallCount() { return world().store->GetInt("vipCallCount", 0); }

}  // namespace bistro
