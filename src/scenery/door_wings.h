#pragma once
// An entrance door of two wings hung to swing apart, the left one through
// positive angles about the vertical, the right one through negative ones:
// wide open, shut, and a small rattle that runs until it is stilled. The
// wings are passed in at each call, as whoever owns the door has them.
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"

namespace bistro {

class DoorWings {
 public:
  static constexpr float kOpenAngle = 110;
  static constexpr float kOpenSeconds = 0.25f;
  static constexpr float kCloseSeconds = 0.5f;
  static constexpr float kRattleAngle = 8;
  static constexpr float kRattleSeconds = 0.25f;  // each way

  // Stills a rattle already running first, so rattles never pile up.
  void Rattle(Tweens& tweens, GameObject* left, GameObject* right);
  // Ends the rattle with both wings straight.
  void Still(Tweens& tweens, GameObject* left, GameObject* right);
  static void Open(Tweens& tweens, GameObject* left, GameObject* right);
  static void Close(Tweens& tweens, GameObject* left, GameObject* right);

 private:
  TweenHandle leftDoorSequence, rightDoorSequence;
};

}  // namespace bistro
