#include "window/frame_clock.h"

#include <cmath>

namespace bistro {

FrameClock::FrameClock(double minStep, double maxStep, double firstStep)
    : min_(minStep), max_(maxStep), first_(firstStep < minStep ? minStep : firstStep > maxStep ? maxStep : firstStep) {}

double FrameClock::Tick(double now) {
  if (!started_ || !std::isfinite(now)) {
    started_ = std::isfinite(now);
    last_ = now;
    return first_;
  }
  double step = now - last_;
  last_ = now;
  // A clock that went backwards (a suspended machine's) reads as the shortest step.
  if (!(step >= min_)) return min_;
  if (step > max_) {
    ++clamped_;
    return max_;
  }
  return step;
}

}  // namespace bistro
