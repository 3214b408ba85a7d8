/*
 * Checks two summaries of the same recorded frames: a recent one over a bounded window, and a
 * steady one that leaves out the warm-up. Each Record call gives a frame's seconds by phase and
 * its allocation counts. The worst frame is judged by the sum of its phases.
 */
#include "window/frame_stats.h"

#include <gtest/gtest.h>

namespace bistro {
namespace {

TEST(FrameStats, RecentMeansCoverTheLastFramesAndSteadyOnesSkipTheWarmUp) {
  FrameStats s;
  s.SetWarmUp(2);
  // Two slow frames while everything warms up, then steady ones.
  s.Record({0.010, 0.010, 0.010, 0.050}, 40, 30);
  s.Record({0.010, 0.010, 0.010, 0.050}, 40, 30);
  // The count alternates between 0 and 1, so ten frames make 5 allocations, or 0.5 a frame.
  for (std::size_t i = 0; i < 10; ++i) s.Record({0.001, 0.002, 0.003, 0.004, 0.005}, i % 2, 0);
  FrameSplit steady = s.SteadyMean();
  EXPECT_NEAR(steady.logic, 0.001, 1e-12);
  EXPECT_NEAR(steady.physics, 0.002, 1e-12);
  EXPECT_NEAR(steady.navigation, 0.003, 1e-12);
  EXPECT_NEAR(steady.drawing, 0.004, 1e-12);
  EXPECT_NEAR(steady.presenting, 0.005, 1e-12);
  // Simulation is 0.001 + 0.002 + 0.003; Whole adds drawing and presenting, 0.009 more.
  EXPECT_NEAR(steady.Simulation(), 0.006, 1e-12);
  EXPECT_NEAR(steady.Whole(), 0.015, 1e-12);
  EXPECT_EQ(s.steadyFrames(), 10u);
  EXPECT_DOUBLE_EQ(s.SteadyAllocationsPerFrame(), 0.5);
  EXPECT_DOUBLE_EQ(s.SteadyDrawAllocationsPerFrame(), 0);
  // The recent figures still include the two warm-up frames, so they divide by 12, and the worst
  // is 3 * 0.010 + 0.050.
  EXPECT_NEAR(s.Recent().drawing, (2 * 0.050 + 10 * 0.004) / 12, 1e-12);
  EXPECT_NEAR(s.RecentWorstFrame(), 0.080, 1e-12);
  EXPECT_NEAR(s.Recent().presenting, 10 * 0.005 / 12, 1e-12);
}

TEST(FrameStats, TheRecentWindowForgetsOldFrames) {
  FrameStats s;
  s.Record({1, 1, 1, 1}, 0);  // a stall long ago
  // Exactly a window's worth of frames, just enough to push the stall out, while frames() still
  // counts it.
  for (std::size_t i = 0; i < FrameStats::kWindow; ++i) s.Record({0.001, 0, 0, 0.002}, 0);
  EXPECT_NEAR(s.Recent().logic, 0.001, 1e-12);
  EXPECT_NEAR(s.RecentWorstFrame(), 0.003, 1e-12);
  EXPECT_EQ(s.frames(), FrameStats::kWindow + 1);
}

TEST(FrameStats, NothingRecordedReadsAsZero) {
  FrameStats s;
  // With no frames the means must give zero rather than divide by it.
  EXPECT_EQ(s.Recent().Simulation(), 0);
  EXPECT_EQ(s.SteadyMean().drawing, 0);
  EXPECT_EQ(s.SteadyAllocationsPerFrame(), 0);
}

}  // namespace
}  // namespace bistro
