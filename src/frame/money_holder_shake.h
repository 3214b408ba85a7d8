#pragma once
// Shakes the on-screen money counter; on-screen events in the scene call it.
#include "platform/core/scene.h"

namespace bistro {

class MoneyHolderShake : public Component {
  BISTRO_COMPONENT(MoneyHolderShake)

 public:
  static constexpr float kSeconds = 0.5f;
  static constexpr float kStrength = 10.0f;
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 90.0f;

  // Stops whatever moves the counter and shakes it, dying down.
  void ShakeIt();
};

}  // namespace bistro
