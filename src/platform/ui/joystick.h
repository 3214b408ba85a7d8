#pragma once
// The on-screen joystick. A frontend (or a test script) feeds it the
// player's drag; the player controller reads the axes. The enabled flag is
// the joystick's on/off switch: a disabled joystick keeps its values, and
// readers decide what a disabled joystick means.
#include "platform/core/scene.h"

namespace bistro {

class Joystick : public Component {
  BISTRO_COMPONENT(Joystick)

 public:
  float handleRange = 100;  // screen units from the centre at full deflection

  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  // Screen units from the centre.
  float HandleDistance() const;

  // Input outside the unit disc is pulled back onto its rim, keeping the
  // direction; NaN reads as 0.
  void SetInput(float h, float v);
  void Reset();

  void Describe(FieldVisitor& v) override;

 private:
  float horizontal_ = 0;
  float vertical_ = 0;
};

}  // namespace bistro
