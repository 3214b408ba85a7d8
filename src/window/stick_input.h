#pragma once
// What the player's hands say to the on-screen joystick: arrows or WASD, or a
// drag of the mouse or a finger from where it first touched. The game reads
// the joystick only; this maps the devices onto it.
#include "platform/core/math.h"

namespace bistro {

struct StickKeys {
  bool left = false, right = false, up = false, down = false;
};

// A drag in window pixels, y growing downwards as the window reports it.
struct StickDrag {
  bool active = false;
  Vec2 start{};
  Vec2 now{};
};

// Joystick input in the unit disc, x to the right and y up the screen. A drag
// wins over the keys while it lasts; `rangePixels` is how far a drag goes for
// a full push, the joystick's handle range as the window shows it.
// Opposite keys cancel; two keys at once push along the diagonal, no further
// than one key does.
Vec2 StickInput(const StickKeys& keys, const StickDrag& drag, float rangePixels);

}  // namespace bistro
