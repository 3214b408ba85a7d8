#pragma once
// The skills' readers, all in reach from here (cook stations, station
// stacks, service counters, the customer controllers' eating time, the
// player), answer the promotion screen's choice (Seam<SkillEffects>). The VIP
// guest's payout sits above and is reached through Seam<VipPayout>, provided
// by the VIP guest.
#include "shared/seam.h"

namespace bistro {

class VipPayout {
 public:
  // The VIP skill was chosen; its stored level is raised after this.
  virtual void UpgradeMoneyValue() = 0;

 protected:
  ~VipPayout() = default;
};

}  // namespace bistro
