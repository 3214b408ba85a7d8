/*
 * Switches a box between its raw and cooked looks, and makes the hop that turns it cooked on
 * landing.
 */
#include "kitchen/recipes/grill_steps.h"

#include "kitchen/cook.h"
#include "kitchen/cook_motion.h"
#include "platform/core/world.h"

namespace bistro::grill {

void ShowCooked(GameObject* box, PoolTypes kind, bool cooked) {
  ShowSecondState(ChildAt(box, static_cast<int>(kind)), cooked);
}

void Flip(Cook& cook, ObjRef box, PoolTypes kind, float height) {
  GameObject* b = box.get();
  if (!b) return;
  // Only x and z are kept: height replaces the local y and is not added to it.
  Vec3 at = b->localPosition();
  Ref<Cook> station = &cook;
  JumpLocal(world().tweens, *b, {at.x, height, at.z}, kFlipPower, kFlipTime, kStationHopEase).OnComplete([station, box, kind] {
    Cook* c = station.get();
    // The item may have been given back or replaced during the hop; without this test a box no
    // longer in process would turn cooked.
    if (c && c->currentObject == box) ShowCooked(box.get(), kind, true);
  });
}

}  // namespace bistro::grill
