/*
 * Checks that a joystick limits its input to a disc of radius one and that the handle's distance
 * from the centre follows the limited input. The tests set input directly on a joystick in a fresh
 * world and run no frames.
 */
#include "platform/ui/joystick.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(JoystickTest, InputIsKeptWithinTheUnitDisc) {
  World world;
  Joystick& stick = *world.scene.CreateObject("Joystick")->AddComponent<Joystick>();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // {3, -4} has length 5, so each axis is divided by 5, giving 0.6 and -0.8. Infinity needs its
  // own case, because dividing infinity by an infinite length gives NaN.
  struct Case {
    float h, v;
    float wantH, wantV, wantDistance;
  } cases[] = {
      {0.3f, 0.4f, 0.3f, 0.4f, 50},    // inside: unchanged
      {3, -4, 0.6f, -0.8f, 100},       // outside: onto the rim, same direction
      {-1, 0, -1, 0, 100},             // on the rim
      {kNaN, 0.5f, 0, 0.5f, 50},       // no reading on one axis
      {kInf, 0, 1, 0, 100},
      {kNaN, kNaN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    stick.SetInput(c.h, c.v);
    EXPECT_NEAR(stick.Horizontal(), c.wantH, 1e-5f) << c.h << "," << c.v;
    EXPECT_NEAR(stick.Vertical(), c.wantV, 1e-5f) << c.h << "," << c.v;
    EXPECT_NEAR(stick.HandleDistance(), c.wantDistance, 1e-3f) << c.h << "," << c.v;
  }
}

TEST(JoystickTest, ResetCentresTheHandleAndDisablingKeepsIt) {
  World world;
  Joystick& stick = *world.scene.CreateObject("Joystick")->AddComponent<Joystick>();
  // Full input puts the handle at handleRange, here 80 instead of 100.
  stick.handleRange = 80;
  stick.SetInput(0, 1);
  EXPECT_FLOAT_EQ(stick.HandleDistance(), 80);
  stick.SetEnabled(false);
  EXPECT_EQ(stick.Vertical(), 1.0f);
  stick.Reset();
  EXPECT_EQ(stick.Horizontal(), 0.0f);
  EXPECT_EQ(stick.Vertical(), 0.0f);
  EXPECT_EQ(stick.HandleDistance(), 0.0f);
}

}  // namespace
}  // namespace bistro
