#pragma once
// The Mexican soup station: the soup station with the full sign popping.
#include "kitchen/recipes/soup_shape_cook.h"

namespace bistro {

class MexicanSoupCook : public SoupShapeCook {
  BISTRO_COMPONENT(MexicanSoupCook)
};

}  // namespace bistro
