#pragma once
// The versus order manager, as the purchase zones of the versus arena need
// it: its counters and dish kinds are registered when their zones open or
// are found open. The versus match provides it (Seam<VersusOrders>); without
// one a versus zone still switches its station on and registers nothing.
#include "shared/pool_types.h"
#include "shared/seam.h"

namespace bistro {

class ServiceAreaSM;

class VersusOrders {
 public:
  virtual void AdjustServiceAreaLists(ServiceAreaSM& counter) = 0;
  virtual void AdjustOrderLists(PoolTypes kind) = 0;
  virtual int MaxOrderCount() const = 0;
  virtual void SetMaxOrderCount(int count) = 0;

 protected:
  ~VersusOrders() = default;
};

}  // namespace bistro
