/*
 * Turns a drag or the held keys into one vector no longer than 1, with the drag taking priority.
 */
#include "window/stick_input.h"

#include <cmath>

namespace bistro {

namespace {

Vec2 OntoDisc(Vec2 v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 1 ? v * (1 / length) : v;
}

}  // namespace

Vec2 StickInput(const StickKeys& keys, const StickDrag& drag, float rangePixels) {
  if (drag.active) {
    // Written as a negation so that a NaN range is refused along with zero and negative ones.
    if (!(rangePixels > 0)) return {};
    Vec2 d{(drag.now.x - drag.start.x) / rangePixels, (drag.start.y - drag.now.y) / rangePixels};
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return {};
    return OntoDisc(d);
  }
  Vec2 k{static_cast<float>(keys.right) - static_cast<float>(keys.left),
         static_cast<float>(keys.up) - static_cast<float>(keys.down)};
  if (k.x != 0 && k.y != 0) k = k * (1 / std::sqrt(2.0f));
  return k;
}

}  // namespace bistro
