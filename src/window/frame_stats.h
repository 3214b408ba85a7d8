#pragma once
// Where each frame's time went, kept for the last second or so for the debug
// panel and summed over the whole play for the closing figures. Fixed-size:
// recording a frame never allocates.
#include <array>
#include <cstddef>

namespace bistro {

struct FrameSplit {
  double logic = 0;       // the game's own steps, in seconds
  double physics = 0;
  double navigation = 0;
  double drawing = 0;     // painting the scene, the overlay and handing it to GL
  double presenting = 0;  // handing the picture to the screen (a software renderer copies it there)
  double Simulation() const { return logic + physics + navigation; }
  double Whole() const { return Simulation() + drawing + presenting; }
};

class FrameStats {
 public:
  static constexpr std::size_t kWindow = 120;

  // `allocations` over the whole frame, `drawAllocations` of them while drawing.
  void Record(const FrameSplit& f, std::size_t allocations, std::size_t drawAllocations = 0);
  // Means over the last frames recorded (up to kWindow).
  FrameSplit Recent() const;
  double RecentWorstFrame() const;
  // Over every frame recorded after the first `warmUp`.
  void SetWarmUp(std::size_t frames) { warmUp_ = frames; }
  FrameSplit SteadyMean() const;
  double SteadyAllocationsPerFrame() const;
  double SteadyDrawAllocationsPerFrame() const;
  std::size_t steadyFrames() const { return steadyFrames_; }
  std::size_t frames() const { return frames_; }
  std::size_t lastAllocations() const { return lastAllocations_; }

 private:
  std::array<FrameSplit, kWindow> recent_{};
  std::size_t frames_ = 0;
  std::size_t warmUp_ = 60;
  FrameSplit steadySum_{};
  std::size_t steadyFrames_ = 0;
  std::size_t steadyAllocations_ = 0;
  std::size_t steadyDrawAllocations_ = 0;
  std::size_t lastAllocations_ = 0;
};

}  // namespace bistro
