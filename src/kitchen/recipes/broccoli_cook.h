#pragma once
// The chopping board: exactly the base processing, and no opponent sequence.
#include "kitchen/cook.h"

namespace bistro {

class BroccoliCook : public Cook {
  BISTRO_COMPONENT(BroccoliCook)
};

}  // namespace bistro
