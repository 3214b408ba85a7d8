#pragma once
// What the upgrades raise beyond the player's own stack, each built above or
// beside the economy: the player's trolley (Seam<PlayerTrolley>, provided by
// the trolley) and the staff roster (Seam<HelperRoster>, provided by the
// roster). With either missing, its values are simply not pushed; they are
// pushed again after every purchase and at every start.
#include "shared/seam.h"

namespace bistro {

class PlayerTrolley {
 public:
  virtual void UpgradeCapacity(int value) = 0;

 protected:
  ~PlayerTrolley() = default;
};

class HelperRoster {
 public:
  // Applied to every helper, hired or not.
  virtual void UpgradeHelper(int trayCapacity, int dishCapacity, int foodCapacity, int trolleyCapacity,
                             int speed) = 0;

 protected:
  ~HelperRoster() = default;
};

}  // namespace bistro
