#pragma once
// The grill: the meat hops onto the hot plate, turns cooked as it lands on
// its second hop, and is served raw-looking again as a plate.
#include "kitchen/recipes/grill_cook.h"

namespace bistro {

class MeatCook : public GrillCook {
  BISTRO_COMPONENT(MeatCook)

 public:
  Routine StartCuttingPvP() override { return OpponentFrame(); }

 protected:
  Routine CookItem(CookWorker w, GameObject& box) override;
};

}  // namespace bistro
