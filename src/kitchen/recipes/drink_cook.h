#pragma once
// The blender: the base processing without the tutorial step, with the
// fruit shrinking in a shaking blender while an item is made.
#include "kitchen/cook.h"

namespace bistro {

class DrinkCook : public Cook {
  BISTRO_COMPONENT(DrinkCook)

 public:
  ObjRef blender;
  ObjRef orangeRenderer;  // a fruit mesh with one blend shape, 0 to 100

  static constexpr float kShakeTime = 0.75f;
  static constexpr float kShakeStrength = 15;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 200;
  static constexpr float kShrinkTime = 0.5f;

  void Describe(FieldVisitor& v) override;
  void ToolsCookAnimations() override;
  void OnExitAdjustments() override;

 protected:
  Routine CookItem(CookWorker w, GameObject& box) override { return BaseItem(w, box, false); }
};

}  // namespace bistro
