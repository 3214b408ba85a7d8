/*
 * Checks two ways of playing haptic pulses: single requests, which are throttled by the
 * millisecond part of the wall clock, and timed bursts, which are not. The tests move the world's
 * clock to chosen milliseconds and count the pulses the world recorded. Both ways share the static
 * lastHapticMilliSeconds, so a burst also affects the requests that come after it.
 */
#include "frame/haptic_engine.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

constexpr long long kSecond = 1'767'225'600'000;  // a wall clock on a whole second

struct HapticEngineTest : ::testing::Test {
  World w;
  HapticEngine* engine = nullptr;

  void SetUp() override {
    w.scene.BeginLoading();
    engine = w.scene.CreateObject("HapticEngine")->AddComponent<HapticEngine>();
    engine->period = 0.1f;
    w.Boot();
  }
  // Puts the wall clock at `ms` milliseconds past a whole second.
  void At(long long ms) { w.time.wallClockStartMs = kSecond + ms - static_cast<long long>(w.time.time * 1000.0); }
};

struct Spacing {
  const char* what;
  long long first, second;  // ms past a whole second
  int diff;
  bool secondPlays;
};

// Only the remainder within the second counts, and a negative difference gains 1000. From 10'950
// to 11'020 that is 20 - 950 + 1000 = 70, under 120. From 10'500 to 12'550 it is 550 - 500 = 50,
// also under 120, though 2050 ms went by.
const Spacing kSpacings[] = {
    {"60 ms apart is too close", 10'500, 10'560, 120, false},
    {"200 ms apart both play", 10'500, 10'700, 120, true},
    {"across a second the milliseconds wrap round", 10'950, 11'020, 120, false},
    {"exactly the spacing plays", 10'500, 10'620, 120, true},
    {"whole seconds apart count as too close", 10'500, 12'550, 120, false},
    {"a second later plus the spacing plays", 10'500, 11'620, 120, true},
};

TEST_F(HapticEngineTest, TheThrottleComparesMillisecondsOfTheSecond) {
  for (const Spacing& s : kSpacings) {
    SCOPED_TRACE(s.what);
    w.haptics.Clear();
    // Half a second away on the millisecond circle is beyond the spacing of 120, so the first
    // request of each row plays whatever the row before left behind. For 10'950 this gives 450, a
    // difference of 500.
    HapticEngine::lastHapticMilliSeconds = static_cast<int>((s.first + 500) % 1000);  // long enough ago
    At(s.first);
    engine->HapticRequest(HapticPulse::Light, s.diff);
    ASSERT_EQ(w.haptics.Count(HapticPulse::Light), 1u);
    EXPECT_EQ(HapticEngine::lastHapticMilliSeconds, s.first % 1000);
    At(s.second);
    engine->HapticRequest(HapticPulse::Light, s.diff);
    EXPECT_EQ(w.haptics.Count(HapticPulse::Light), s.secondPlays ? 2u : 1u);
  }
}

TEST_F(HapticEngineTest, AnEarlyFirstRequestMayBeDropped) {
  // Nothing has played yet, which reads as a pulse at millisecond 0.
  At(50);
  engine->HapticRequest(HapticPulse::Medium, 120);
  EXPECT_EQ(w.haptics.TotalCount(), 0u);
  At(130);
  engine->HapticRequest(HapticPulse::Medium, 120);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Medium), 1u);
}

TEST_F(HapticEngineTest, ABurstPlaysEveryPulsePeriodApart) {
  w.Frame(1 / 60.0f);
  engine->DOHaptic(3, HapticPulse::Light);
  for (int i = 0; i < 60; ++i) w.Frame(1 / 60.0f);
  std::vector<HapticRecord> felt = w.haptics.records();
  ASSERT_EQ(felt.size(), 3u);
  // Pulses can only fall on frames, so a gap may be off from the period by up to one frame.
  EXPECT_NEAR(felt[1].time - felt[0].time, 0.1, 1 / 60.0 + 1e-6);
  EXPECT_NEAR(felt[2].time - felt[1].time, 0.1, 1 / 60.0 + 1e-6);
  // The clock starts on a whole second.
  EXPECT_EQ(HapticEngine::lastHapticMilliSeconds, static_cast<int>(static_cast<long long>(felt[2].time * 1000.0) % 1000))
      << "each pulse of a burst sets the throttle's clock";
}

TEST_F(HapticEngineTest, ABurstWalksOverTheThrottle) {
  At(100);
  // Only 10 ms separate this from the clock, so a request with a spacing of 120 would be dropped.
  // The burst plays its first pulse inside the call, with no frame needed.
  HapticEngine::lastHapticMilliSeconds = 90;
  engine->DOHaptic(1, HapticPulse::Success);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Success), 1u);
  EXPECT_EQ(HapticEngine::lastHapticMilliSeconds, 100);
}

TEST_F(HapticEngineTest, ASecondEngineGoesAway) {
  World other;
  other.scene.BeginLoading();
  auto* first = other.scene.CreateObject("A")->AddComponent<HapticEngine>();
  other.scene.CreateObject("B")->AddComponent<HapticEngine>();
  other.Boot();
  // The fixture's own engine is still alive in `w`, yet the instance is the one from the world
  // booted last. No frame is run: the duplicate is gone once Boot() returns.
  EXPECT_EQ(HapticEngine::Instance(), first);
  EXPECT_EQ(other.scene.FindByPath("B"), nullptr);
}

}  // namespace
}  // namespace bistro
