#pragma once
// A banknote's own moves, for authored events: off to a place and gone, or
// onto a marker with a hop.
#include "platform/core/scene.h"

namespace bistro {

class Money : public Component {
  BISTRO_COMPONENT(Money)

 public:
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kDestroyAfter = 0.6f;
  static constexpr float kJumpPower = 5;
  static constexpr float kJumpSeconds = 1;

  // Off to `area`, shrinking to nothing, and destroyed.
  void MoveAreas(GameObject& area);
  // Onto `area`, hopping into its origin after `delay` seconds.
  void MoveGivenArea(GameObject& area, float delay);
};

}  // namespace bistro
