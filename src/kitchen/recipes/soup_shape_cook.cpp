/*
 * Shows the soup prop for a half turn per item, then hides it again.
 */
#include "kitchen/recipes/soup_shape_cook.h"

#include "kitchen/cook_motion.h"
#include "platform/core/world.h"

namespace bistro {

void SoupShapeCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "soupShape", soupShape);
}

void SoupShapeCook::ToolsCookAnimations() {
  GameObject* shape = soupShape.get();
  if (!shape) return;
  SetShown(shape, true);
  ObjRef s = shape;
  world().tweens.LocalRotate(*shape, Vec3{0, 180, 0}, kTurnTime).OnComplete([s] {
    if (GameObject* o = s.get()) {
      // Back to zero, so that the next item's tween to 180 degrees has a half turn to make again.
      o->SetLocalEulerAngles({0, 0, 0});
      o->SetActive(false);
    }
  });
}

void SoupShapeCook::OnExitAdjustments() { SetShown(soupShape.get(), false); }

}  // namespace bistro
