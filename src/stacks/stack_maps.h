#pragma once
// Per-kind tuning of a typed carry stack: the spacing and the capacity it
// takes on for each kind it may carry.
#include "platform/core/math.h"
#include "shared/kind_map.h"

namespace bistro {

// Spacing (XSpace, YSpace, ZSpace) by kind.
using StackSpaceDictionary = KindMap<Vec3>;
// Capacity by kind.
using StackCapacityDictionary = KindMap<int>;

}  // namespace bistro
