#pragma once
// Vibration with a rate limit: money changes ask for a pulse every frame, and
// the limit keeps the phone from buzzing through a whole transfer. Also plays
// bursts of pulses for on-screen events.
#include "frame/singleton.h"
#include "platform/present/haptics.h"

namespace bistro {

class HapticEngine : public SceneDependentSingleton<HapticEngine> {
  BISTRO_COMPONENT(HapticEngine)

 public:
  float period = 0;  // seconds between the pulses of a burst

  // The millisecond within its second (0 to 999) of the wall clock at the
  // last pulse played.
  // Kept per thread, as each world plays on a thread of its own.
  static inline thread_local int lastHapticMilliSeconds = 0;

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  // One pulse, unless the last one was less than `hapticDiffMillisecond` ago.
  // Only the milliseconds of the second are compared, so requests whole
  // seconds apart can count as too close: a cheap limit, not a timer.
  void HapticRequest(HapticPulse type, int hapticDiffMillisecond);
  // `count` pulses, `period` apart.
  void DOHaptic(int count, HapticPulse type);

  // The wall clock's millisecond within its second, now.
  static int MillisecondOfSecond();

 private:
  Routine DOHapticCR(int count, HapticPulse type);
};

}  // namespace bistro
