#pragma once
// How many times the VIP guest has been called (VIPManager.vipCallCount), for
// the game below the mini-events: the stored "vipCallCount", which is where
// the VIP manager keeps it.

namespace bistro {

int VipCallCount();

}  // namespace bistro
