#pragma once
// The purchase zone of a new area: what opens is only what its afterUnlocks
// switch on (the area's objects and its own zones).
#include "economy/ownership.h"

namespace bistro {

class NewAreaOwnership : public Ownership {
  BISTRO_COMPONENT(NewAreaOwnership)
};

}  // namespace bistro
