#pragma once
// The play loop's frame time. The window steps the same simulation as the
// headless runner, one frame at a time; only the frame's length comes from
// the real clock, clamped so that a stall (a dragged window, a breakpoint, a
// slow disk) never makes one huge step that would push the cook through a
// wall, and a frame faster than the shortest step never makes a zero one.
namespace bistro {

class FrameClock {
 public:
  FrameClock(double minStep, double maxStep, double firstStep);

  // The step for a frame that ends at `now` (seconds from any fixed origin).
  // The first tick after construction or Restart gives `firstStep`: there is
  // no previous frame to measure from.
  double Tick(double now);
  // Forgets the last frame's end, after a span that must not count as a step
  // (the window hidden, a blocking load).
  void Restart() { started_ = false; }

  // Frames whose real length was longer than the longest step.
  long long clampedFrames() const { return clamped_; }

 private:
  double min_, max_, first_;
  double last_ = 0;
  bool started_ = false;
  long long clamped_ = 0;
};

}  // namespace bistro
