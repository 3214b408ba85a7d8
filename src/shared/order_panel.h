#pragma once
// The order-list panel on the screen (dishes on each counter against the
// wave's orders). The canvases provide it (Seam<OrderPanel>); without one a
// delivered dish refreshes nothing.
#include "shared/seam.h"

namespace bistro {

class OrderPanel {
 public:
  virtual void AdjustGoalFoodCount() = 0;

 protected:
  ~OrderPanel() = default;
};

}  // namespace bistro
