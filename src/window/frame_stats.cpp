/*
 * Record files each frame's split into a ring of kWindow entries and, once the warm-up is past,
 * adds it to running sums as well. The Recent figures are worked out from the ring and the Steady
 * ones from the sums, each time they are asked for. With nothing recorded yet they come out as
 * zero instead of dividing by zero.
 */
#include "window/frame_stats.h"

#include <algorithm>

namespace bistro {

void FrameStats::Record(const FrameSplit& f, std::size_t allocations, std::size_t drawAllocations) {
  // frames_ does not count this frame yet, so it gives the slot: the 121st frame lands on slot 0
  // again.
  recent_[frames_ % kWindow] = f;
  ++frames_;
  lastAllocations_ = allocations;
  // The count now includes this frame, so a warm-up of 60 makes the 61st frame the first one
  // summed.
  if (frames_ <= warmUp_) return;
  steadySum_.logic += f.logic;
  steadySum_.physics += f.physics;
  steadySum_.navigation += f.navigation;
  steadySum_.drawing += f.drawing;
  steadySum_.presenting += f.presenting;
  steadyAllocations_ += allocations;
  steadyDrawAllocations_ += drawAllocations;
  ++steadyFrames_;
}

FrameSplit FrameStats::Recent() const {
  // Before the ring has filled, only its first frames_ slots hold data.
  std::size_t n = std::min(frames_, kWindow);
  FrameSplit s;
  for (std::size_t i = 0; i < n; ++i) {
    s.logic += recent_[i].logic;
    s.physics += recent_[i].physics;
    s.navigation += recent_[i].navigation;
    s.drawing += recent_[i].drawing;
    s.presenting += recent_[i].presenting;
  }
  if (n == 0) return s;
  double k = 1.0 / static_cast<double>(n);
  return {s.logic * k, s.physics * k, s.navigation * k, s.drawing * k, s.presenting * k};
}

double FrameStats::RecentWorstFrame() const {
  std::size_t n = std::min(frames_, kWindow);
  double worst = 0;
  for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, recent_[i].Whole());
  return worst;
}

FrameSplit FrameStats::SteadyMean() const {
  if (steadyFrames_ == 0) return {};
  double k = 1.0 / static_cast<double>(steadyFrames_);
  return {steadySum_.logic * k, steadySum_.physics * k, steadySum_.navigation * k, steadySum_.drawing * k,
          steadySum_.presenting * k};
}

double FrameStats::SteadyAllocationsPerFrame() const {
  return steadyFrames_ == 0 ? 0 : static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_);
}

}  // namespace bistro

namespace bistro {

double FrameStats::SteadyDrawAllocationsPerFrame() const {
  return steadyFrames_ == 0 ? 0 : static_cast<double>(steadyDrawAllocations_) / static_cast<double>(steadyFrames_);
}

}  // namespace bistro
