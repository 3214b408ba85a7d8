/*
 * Checks how held keys and a pointer drag become one stick push, with y upwards and a length of at
 * most 1. A held drag decides the push by itself; otherwise the keys do. The last test passes such
 * a push to the joystick and reads it back from there.
 */
#include "window/stick_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/world.h"
#include "platform/ui/joystick.h"

namespace bistro {
namespace {

TEST(StickInput, KeysPushTheStickOneWayOrAlongADiagonal) {
  struct Case {
    const char* what;
    StickKeys keys;
    Vec2 expected;
  };
  // About 0.707 on each axis, which makes the diagonal's length 1; adding the two keys unscaled
  // would give 1.41.
  const float d = 1 / std::sqrt(2.0f);
  // Opposite keys cancel before the length is evened out, so left, right and up give (0, 1). When
  // everything cancels, the zero push must not be divided by its own length.
  const Case cases[] = {
      {"nothing held", {}, {0, 0}},
      {"up (W or the up arrow) pushes up the screen", {.up = true}, {0, 1}},
      {"down", {.down = true}, {0, -1}},
      {"left", {.left = true}, {-1, 0}},
      {"right", {.right = true}, {1, 0}},
      {"up and right: the diagonal, no further than one key", {.right = true, .up = true}, {d, d}},
      {"down and left", {.left = true, .down = true}, {-d, -d}},
      {"left and right cancel", {.left = true, .right = true}, {0, 0}},
      {"all four cancel", {true, true, true, true}, {0, 0}},
      {"three keys: the odd one out", {.left = true, .right = true, .up = true}, {0, 1}},
  };
  for (const Case& c : cases) {
    Vec2 v = StickInput(c.keys, {}, 50);
    EXPECT_NEAR(v.x, c.expected.x, 1e-6f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-6f) << c.what;
  }
}

TEST(StickInput, ADragPushesByItsDistanceOverTheRangeAndWinsOverKeys) {
  struct Case {
    const char* what;
    StickDrag drag;
    float range;
    Vec2 expected;
  };
  // Past the rim, the drag of (300, 400) is 500 long: dividing by that gives 0.6 and 0.8, and y
  // changes sign because window y grows downwards. Within the range the divisor is the range, as
  // in 40 / 50 = 0.8.
  const Case cases[] = {
      {"held still where it began", {true, {300, 200}, {300, 200}}, 50, {0, 0}},
      {"half the range to the right", {true, {300, 200}, {325, 200}}, 50, {0.5f, 0}},
      {"upwards on the screen is y decreasing in the window", {true, {300, 200}, {300, 160}}, 50, {0, 0.8f}},
      {"past the range stops on the rim, keeping the direction", {true, {0, 0}, {300, 400}}, 50, {0.6f, -0.8f}},
      {"no range means no push", {true, {0, 0}, {30, 0}}, 0, {0, 0}},
      {"a drag that is not held leaves it to the keys", {false, {0, 0}, {30, 0}}, 50, {0, 1}},
  };
  for (const Case& c : cases) {
    // Up is held in every case, so (0, 1) appears whenever the drag is ignored. The drag held
    // still must therefore give zero: it wins even without moving.
    Vec2 v = StickInput({.up = true}, c.drag, c.range);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.what;
  }
}

TEST(StickInput, NonsenseFromTheDeviceReadsAsNoPush) {
  const float inf = std::numeric_limits<float>::infinity();
  // Scaling an infinite offset by its own length would give NaN, so the whole push is dropped,
  // including the finite y.
  Vec2 v = StickInput({}, {true, {0, 0}, {inf, 3}}, 50);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
}

// What the window hands the joystick is what the game reads from it.
TEST(StickInput, TheJoystickReadsTheMappedPush) {
  World w;
  GameObject* o = w.scene.CreateObject("Joystick");
  Joystick* j = o->AddComponent<Joystick>();
  Vec2 v = StickInput({.left = true, .down = true}, {}, 50);
  j->SetInput(v.x, v.y);
  EXPECT_NEAR(j->Horizontal(), v.x, 1e-6f);
  EXPECT_NEAR(j->Vertical(), v.y, 1e-6f);
  // The joystick must pass a full diagonal on at length 1, neither shortened nor cut off on one
  // axis.
  EXPECT_NEAR(std::hypot(j->Horizontal(), j->Vertical()), 1, 1e-5f);
}

}  // namespace
}  // namespace bistro
