#pragma once
// The chips fryer.
#include "kitchen/recipes/fryer_cook.h"

namespace bistro {

class ChipsCook : public FryerCook {
  BISTRO_COMPONENT(ChipsCook)
};

}  // namespace bistro
