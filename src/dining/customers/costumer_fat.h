#pragma once
// The belly on every customer: it grows for a second after the meal, with a
// small bounce at the end, and is hidden again when the customer goes back.
#include "platform/core/scene.h"
#include "platform/present/skinned_mesh.h"
#include "platform/time/routine.h"

namespace bistro {

class CostumerFat : public Component {
  BISTRO_COMPONENT(CostumerFat)

 public:
  Ref<SkinnedMesh> fatSphere;  // blend shape 0 is the belly's size, 0 to 100
  float timer = 0;
  int blendCapasity = 0;

  static constexpr float kWaitTime = 0.1f;
  static constexpr int kBounceWeight = 80;

  void Describe(FieldVisitor& v) override;

  void ChangeScale();
  void ResetScale();

 private:
  void SetWeight(int weight);
  Routine Grow();
  RoutineHandle growing_;
};

}  // namespace bistro
