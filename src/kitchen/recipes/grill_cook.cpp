/*
 * Holds the stretch of grilling that stations await inside their own CookItem; smoke and the
 * working state are still on when it returns, for the caller to end.
 */
#include "kitchen/recipes/grill_cook.h"

#include "kitchen/recipes/grill_steps.h"

namespace bistro {

void GrillCook::Describe(FieldVisitor& v) {
  Cook::Describe(v);
  Field(v, "smoke", smoke);
}

Routine GrillCook::Grill(CookWorker w, PoolTypes kind, float flipHeight) {
  co_await Seconds(grill::kSettle);
  if (ParticleEffect* s = smoke.get()) s->Play();
  Working(w);
  co_await Seconds(grill::kBeforeFlip);
  // The 0.4 s flip is not awaited, so cutTime counts from its start; with a cutTime of 0.3 the box
  // is still in the air when Grill returns.
  grill::Flip(*this, currentObject, kind, flipHeight);
  co_await Seconds(cutTime);
}

}  // namespace bistro
