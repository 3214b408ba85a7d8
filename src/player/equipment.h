#pragma once
// The player's equipment: the extinguisher picker with the marker on each
// character model, and the pot trolley. They hold what the controller needs
// today; fire fighting and pot carrying fill in their behaviour.
#include "platform/core/scene.h"

namespace bistro {

// On each character model: where the extinguisher sits.
class PickerCharOperator : public Component {
  BISTRO_COMPONENT(PickerCharOperator)
};

class PlayerPicker : public Component {
  BISTRO_COMPONENT(PlayerPicker)

 public:
  Ref<PickerCharOperator> activeOperator;  // the current character model's
  void Describe(FieldVisitor& v) override;
};

class TrolleyParent : public Component {
  BISTRO_COMPONENT(TrolleyParent)
};

}  // namespace bistro
