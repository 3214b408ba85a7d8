/*
 * Stores drag input as two axes limited to the unit disc, from which the handle's distance is
 * derived on demand.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Joystick);

float Joystick::HandleDistance() const {
  return std::sqrt(horizontal_ * horizontal_ + vertical_ * vertical_) * handleRange;
}

namespace {

// NaN means no input; huge values only need to keep their direction.
float Sane(float x) { return std::isnan(x) ? 0.0f : std::clamp(x, -1e6f, 1e6f); }

}  // namespace

void Joystick::SetInput(float h, float v) {
  // Bounding both axes first keeps the squares finite; an infinite axis would otherwise become
  // inf/inf, which is NaN.
  h = Sane(h);
  v = Sane(v);
  const float length = std::sqrt(h * h + v * v);
  // Input (3, 4) has length 5 and becomes (0.6, 0.8); shorter input, including zero, skips the
  // division.
  if (length > 1.0f) {
    h /= length;
    v /= length;
  }
  horizontal_ = h;
  vertical_ = v;
}

void Joystick::Reset() {
  horizontal_ = 0;
  vertical_ = 0;
}

void Joystick::Describe(FieldVisitor& v) {
  Field(v, "handleRange", handleRange);
  Field(v, "horizontal", horizontal_);
  Field(v, "vertical", vertical_);
}

}  // namespace bistro
