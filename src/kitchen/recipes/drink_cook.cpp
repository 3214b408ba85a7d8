/*
 * Animates the blender station: the blender shakes while the fruit mesh is shown and shrinks
 * through its blend shape, and leaving cuts the shrinking short and puts the shape back to 100.
 */
#include "kitchen/recipes/drink_cook.h"

#include "kitchen/cook_motion.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(DrinkCook);

void DrinkCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "blender", blender);
  Field(v, "orangeRenderer", orangeRenderer);
}

void DrinkCook::ToolsCookAnimations() {
  Tweens& tw = world().tweens;
  if (GameObject* b = blender.get())
    tw.ShakeRotation(*b, kShakeTime, Vec3::One() * kShakeStrength, kShakeVibrato, kShakeRandomness, true);
  GameObject* fruit = orangeRenderer.get();
  if (!fruit) return;
  SetShown(fruit, true);
  // Starts from 100 again for each item; the weight reaches 0 after 0.5 s, so the fruit is hidden
  // before the 0.75 s shake ends.
  SetBlendShape(fruit, 100);
  // The callback keeps a reference and not the raw pointer, as the fruit may be gone when the
  // tween completes.
  ObjRef f = fruit;
  BlendShapeTo(*fruit, 0, kShrinkTime, f).OnComplete([f] {
    GameObject* o = f.get();
    if (BlendShape(o) <= 0) SetBlendShape(o, 0);
    SetShown(o, false);
  });
}

void DrinkCook::OnExitAdjustments() {
  GameObject* fruit = orangeRenderer.get();
  if (!fruit) return;
  // The shrinking ends now (the fruit goes away) so the reset below holds.
  world().tweens.KillTweensOf(*fruit, true);
  SetBlendShape(fruit, 100);
}

}  // namespace bistro
