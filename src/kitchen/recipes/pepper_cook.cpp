/*
 * Cooks one item on the station itself: the box hops on, smokes, turns over and is delivered once
 * the cook time has passed.
 */
#include "kitchen/recipes/pepper_cook.h"

#include "kitchen/cook_motion.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PepperCook);

void PepperCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "smoke", smoke);
}

Routine PepperCook::CookItem(CookWorker w, GameObject& box) {
  HopOntoStation(box);
  Working(w);
  ToolsCookAnimations();
  if (ParticleEffect* s = smoke.get()) s->Play();
  co_await Seconds(kBeforeTurn);
  // currentObject is looked up again after each wait, because the item may have lost its box
  // meanwhile; the steps that need it are then skipped.
  if (GameObject* b = currentObject.get()) world().tweens.LocalRotate(*b, Vec3{0, 180, 0}, kTurnTime);
  co_await Seconds(cutTime);
  if (GameObject* b = currentObject.get()) Deliver(b->position());
  if (ParticleEffect* s = smoke.get()) s->Stop();
  if (!w.isOpponent()) TutorialStep();
  FinishItem();
}

}  // namespace bistro
