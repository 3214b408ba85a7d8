#pragma once
// Steps the grill-like stations (meat, burger, taco) share: the box settles,
// then hops once more and shows its cooked visual as it lands.
#include "shared/pool_types.h"
#include "platform/core/scene.h"

namespace bistro {

class Cook;

namespace grill {

constexpr float kSettle = 0.26f;      // the first hop has landed
constexpr float kBeforeFlip = 0.1f;
constexpr float kFlipPower = 2;
constexpr float kFlipTime = 0.4f;
constexpr float kMeatFlipHeight = 1.5f;
constexpr float kBunFlipHeight = 1.7f;

// The box's visual of `kind` (child `kind`): raw (child 0) or cooked (child 1).
void ShowCooked(GameObject* box, PoolTypes kind, bool cooked);

// Hops `box` up to local height `height` where it stands; on landing it shows
// cooked, if it is still the item `cook` has in process.
void Flip(Cook& cook, ObjRef box, PoolTypes kind, float height);

}  // namespace grill
}  // namespace bistro
