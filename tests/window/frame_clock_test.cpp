/*
 * Checks how successive clock readings in seconds become frame steps held between a shortest and a
 * longest bound. A clock remembers its previous reading between Tick calls, so the order of
 * readings matters. Where there is no usable previous reading, at the start, after an unreadable
 * value or after a restart, the nominal step is given.
 */
#include "window/frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bistro {
namespace {

constexpr double kMin = 0.001, kMax = 0.1, kFirst = 1.0 / 60;

// Each case: the clock's readings in turn and the steps they must give.
TEST(FrameClock, StepsFollowTheClockWithinTheBounds) {
  struct Case {
    const char* what;
    std::vector<double> readings;
    std::vector<double> steps;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the unreadable case the 2 after the NaN is not measured from the earlier 1, which would
  // give the longest step, 0.1; it counts as a first reading.
  const std::vector<Case> cases = {
      {"the first frame has no previous one: the nominal step", {100}, {kFirst}},
      {"steady frames step what they took", {5, 5.016, 5.033, 5.05}, {kFirst, 0.016, 0.017, 0.017}},
      {"a stall of two seconds steps no more than the longest step", {1, 3}, {kFirst, kMax}},
      {"frames faster than the shortest step step the shortest", {1, 1.0001, 1.0001}, {kFirst, kMin, kMin}},
      {"a clock going backwards steps the shortest, then goes on from there", {10, 9, 9.02}, {kFirst, kMin, 0.02}},
      {"an unreadable clock gives the nominal step and starts again", {1, nan, 2, 2.01}, {kFirst, kFirst, kFirst, 0.01}},
  };
  for (const Case& c : cases) {
    FrameClock clock(kMin, kMax, kFirst);
    // Checked first, because the loop indexes the steps by the position of the reading.
    ASSERT_EQ(c.readings.size(), c.steps.size()) << c.what;
    for (std::size_t i = 0; i < c.readings.size(); ++i)
      EXPECT_NEAR(clock.Tick(c.readings[i]), c.steps[i], 1e-9) << c.what << ", reading " << i;
  }
}

TEST(FrameClock, CountsClampedStallsAndRestartsWithoutAStep) {
  FrameClock clock(kMin, kMax, kFirst);
  clock.Tick(0);
  clock.Tick(5);    // a stall
  // Measured from 5, the stalled reading itself, so this step is 0.01 and is not counted as
  // clamped.
  clock.Tick(5.01);
  clock.Tick(9);    // another
  EXPECT_EQ(clock.clampedFrames(), 2);
  // A restart after a long hidden spell: the spell is no step at all.
  clock.Restart();
  // Measured from 9 this would be a stall of 91 s; it must neither be stepped nor raise the count.
  EXPECT_NEAR(clock.Tick(100), kFirst, 1e-12);
  EXPECT_NEAR(clock.Tick(100.02), 0.02, 1e-9);
  EXPECT_EQ(clock.clampedFrames(), 2);
}

TEST(FrameClock, AFirstStepOutsideTheBoundsIsPulledIn) {
  // The nominal step obeys the bounds too: 0 rises to 0.001 and 1 drops to 0.1.
  FrameClock fast(kMin, kMax, 0);
  EXPECT_EQ(fast.Tick(1), kMin);
  FrameClock slow(kMin, kMax, 1);
  EXPECT_EQ(slow.Tick(1), kMax);
}

}  // namespace
}  // namespace bistro
