#pragma once
// The pepper pan: the box hops on, smokes and turns over once.
#include "kitchen/cook.h"
#include "platform/present/particles.h"

namespace bistro {

class PepperCook : public Cook {
  BISTRO_COMPONENT(PepperCook)

 public:
  Ref<ParticleEffect> smoke;

  static constexpr float kBeforeTurn = 0.1f;
  static constexpr float kTurnTime = 0.1f;

  void Describe(FieldVisitor& v) override;

 protected:
  Routine CookItem(CookWorker w, GameObject& box) override;
};

}  // namespace bistro
