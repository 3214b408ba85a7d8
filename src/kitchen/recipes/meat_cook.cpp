/*
 * Takes one meat item from its first hop to a delivered plate, leaning on Grill for the timed
 * middle part and on Cook for delivery and finishing.
 */
#include "kitchen/recipes/meat_cook.h"

#include "kitchen/cook_motion.h"
#include "kitchen/recipes/grill_steps.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MeatCook);

Routine MeatCook::CookItem(CookWorker w, GameObject& box) {
  HopOntoStation(box);
  co_await Grill(w, PoolTypes::Meat, grill::kMeatFlipHeight);
  // Undoes the cooked look while currentObject still names the box; otherwise it would show cooked
  // meat when next used.
  grill::ShowCooked(currentObject.get(), PoolTypes::Meat, false);
  if (ParticleEffect* s = smoke.get()) s->Stop();
  NotWorking(w);
  canCut = true;
  if (GameObject* b = currentObject.get()) Deliver(b->position());
  if (!w.isOpponent()) TutorialStep();
  FinishItem();
}

}  // namespace bistro
