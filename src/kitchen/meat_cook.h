#pragma once
// The grill: the meat hops onto the hot plate, turns cooked as it lands on
// its second hop, and is served raw-looking again as a plate.
#include "kitchen/cook.h"
#include "platform/particles.h"

namespace bistro {

class MeatCook : public Cook {
  BISTRO_COMPONENT(MeatCook)

 public:
  Ref<ParticleEffect> smoke;

  void Describe(FieldVisitor& v) override;
  Routine StartCuttingPvP() override { return OpponentFrame(); }

 protected:
  Routine CookItem(CookWorker w) override;
};

}  // namespace bistro
