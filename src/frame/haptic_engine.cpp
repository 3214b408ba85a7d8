#include "frame/haptic_engine.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(HapticEngine);

void HapticEngine::Describe(FieldVisitor& v) { Field(v, "period", period); }

void HapticEngine::Awake() {
  SceneDependentSingleton<HapticEngine>::Awake();
  // The engine that registers starts the throttle afresh, as the game does
  // when it is launched; every run then limits the same way.
  if (instance.get() == this) lastHapticMilliSeconds = 0;
}

int HapticEngine::MillisecondOfSecond() { return static_cast<int>(world().time.WallClockMs() % 1000); }

void HapticEngine::HapticRequest(HapticPulse type, int hapticDiffMillisecond) {
  const int now = MillisecondOfSecond();
  int d = now - lastHapticMilliSeconds;
  if (d < 0) d += 1000;
  if (d < hapticDiffMillisecond) return;
  lastHapticMilliSeconds = now;
  gameObject().scene().world().haptics.Pulse(type);
}

void HapticEngine::DOHaptic(int count, HapticPulse type) { StartCoroutine(DOHapticCR(count, type)); }

Routine HapticEngine::DOHapticCR(int count, HapticPulse type) {
  for (int i = 0; i < count; ++i) {
    lastHapticMilliSeconds = MillisecondOfSecond();
    gameObject().scene().world().haptics.Pulse(type);
    co_await Seconds(period);
  }
}

}  // namespace bistro
