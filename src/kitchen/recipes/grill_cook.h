#pragma once
// The grill-like stations (meat, burger, taco) cook the same way once the box
// has made its first hop: it settles and smokes while worked, hops once more
// turning cooked as it lands, and cooks on for `cutTime`. What happens to the
// item afterwards is each station's own.
#include "kitchen/cook.h"
#include "platform/present/particles.h"

namespace bistro {

class GrillCook : public Cook {
  BISTRO_COMPONENT(GrillCook)

 public:
  Ref<ParticleEffect> smoke;

  void Describe(FieldVisitor& v) override;

 protected:
  Routine Grill(CookWorker w, PoolTypes kind, float flipHeight);
};

}  // namespace bistro
