#pragma once
// The dinner's start as the order manager hears it. The dinner manager of the
// dining area provides it (Seam<DinnerEvents>); without one, no dinner starts
// and the food is counted only as dishes arrive.
#include "shared/callback_list.h"
#include "shared/seam.h"

namespace bistro {

class DinnerEvents {
 public:
  virtual CallbackList& OnDinnerStarted() = 0;

 protected:
  ~DinnerEvents() = default;
};

}  // namespace bistro
