/*
 * Animates the belly through blend shape 0 of its mesh. ChangeScale runs a coroutine that ramps
 * the weight over a second, dips it briefly and restores it, while ResetScale cancels that run
 * before hiding the object.
 */
#include "dining/customers/costumer_fat.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CostumerFat);

void CostumerFat::Describe(FieldVisitor& v) {
  Field(v, "fatSphere", fatSphere);
  Field(v, "timer", timer);
  Field(v, "blendCapasity", blendCapasity);
}

void CostumerFat::SetWeight(int weight) {
  blendCapasity = weight;
  if (SkinnedMesh* mesh = fatSphere.get()) mesh->SetBlendShapeWeight(0, static_cast<float>(weight));
}

void CostumerFat::ChangeScale() {
  // Stopping the previous run keeps two coroutines from writing the weight in turn.
  StopCoroutine(growing_);
  growing_ = StartCoroutine(Grow());
}

Routine CostumerFat::Grow() {
  timer = 0;
  while (timer < 1) {
    timer += world().time.deltaTime;
    SetWeight(static_cast<int>(std::clamp(timer, 0.0f, 1.0f) * 100.0f));
    co_await NextFrame();
  }
  SetWeight(kBounceWeight);
  co_await Seconds(kWaitTime);
  SetWeight(100);
}

void CostumerFat::ResetScale() {
  StopCoroutine(growing_);
  SetWeight(0);
  gameObject().SetActive(false);
}

}  // namespace bistro
