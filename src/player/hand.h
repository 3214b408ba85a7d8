#pragma once
// A pointing hint that pulses while it is shown.
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

namespace bistro {

class Hand : public Component {
  BISTRO_COMPONENT(Hand)

 public:
  Vec3 initialLocalScale{1, 1, 1};

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TweenHandle pulse_;
};

}  // namespace bistro
