#pragma once
// The soup station. Its full output never pops the full sign.
#include "kitchen/recipes/soup_shape_cook.h"

namespace bistro {

class SoupCook : public SoupShapeCook {
  BISTRO_COMPONENT(SoupCook)

 protected:
  FrameRules Rules() const override {
    return {.popsFullSign = false, .popsFullSignForOpponent = false, .opponentWaitsForFire = false};
  }
};

}  // namespace bistro
