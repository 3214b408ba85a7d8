#pragma once
// The nachos fryer: the same fryer as the chips one.
#include "kitchen/recipes/fryer_cook.h"

namespace bistro {

class NachosCook : public FryerCook {
  BISTRO_COMPONENT(NachosCook)
};

}  // namespace bistro
