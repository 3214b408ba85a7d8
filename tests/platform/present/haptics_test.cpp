/*
 * Checks the recorder behind haptic requests: what a record holds, which clock stamps it, how it
 * is dumped as JSON and what is dropped in a long run. Time comes from a GameTime bound by
 * pointer, so the tests set its field by hand between requests. The last test uses the clock of a
 * World instead.
 */
#include "platform/present/haptics.h"

#include <gtest/gtest.h>

#include "platform/time/scheduler.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(HapticsTest, RequestsAreRecordedWithTheTimeTheyWereMade) {
  GameTime time;
  Haptics haptics;
  haptics.Pulse(HapticPulse::Warning);  // unbound: time 0
  haptics.Bind(&time);
  time.time = 10.5;
  haptics.Pulse(HapticPulse::Light);
  time.time = 11.25;
  haptics.Continuous(0.2f, 0.3f, 0.75f);
  haptics.Pulse(HapticPulse::Light);

  ASSERT_EQ(haptics.records().size(), 4u);
  EXPECT_EQ(haptics.records()[0].time, 0.0);
  EXPECT_EQ(haptics.records()[1].time, 10.5);
  const HapticRecord c = haptics.records()[2];
  EXPECT_TRUE(c.continuous);
  EXPECT_EQ(c.time, 11.25);
  EXPECT_EQ(c.intensity, 0.2f);
  EXPECT_EQ(c.sharpness, 0.3f);
  EXPECT_EQ(c.duration, 0.75f);
  EXPECT_EQ(haptics.Count(HapticPulse::Light), 2u);
  EXPECT_EQ(haptics.Count(HapticPulse::Soft), 0u);
  EXPECT_EQ(haptics.ContinuousCount(), 1u);

  haptics.Clear();
  EXPECT_TRUE(haptics.records().empty());
}

TEST(HapticsTest, TheDumpNamesEachKind) {
  GameTime time;
  Haptics haptics;
  haptics.Bind(&time);
  time.time = 2.0;
  haptics.Pulse(HapticPulse::Success);
  // These values are exact in binary, so the floats compare equal to the doubles parsed from the
  // JSON text. A value such as 0.2f would not.
  haptics.Continuous(0.5f, 0.25f, 1.0f);

  EXPECT_EQ(haptics.ToJson(), nlohmann::json::parse(R"([
    {"time": 2.0, "kind": "Success"},
    {"time": 2.0, "kind": "Continuous", "intensity": 0.5, "sharpness": 0.25, "duration": 1.0}
  ])"));
}

TEST(HapticsTest, ALongRunKeepsTheLatestRequestsAndCountsThemAll) {
  GameTime time;
  Haptics haptics;
  haptics.Bind(&time);
  // With kKept at 1000 this makes 3007 requests, enough to overrun the kept records several times
  // and stop part of the way through a round. Even turns pulse and odd turns are continuous, which
  // gives 1504 and 1503.
  const std::size_t n = Haptics::kKept * 3 + 7;
  for (std::size_t i = 0; i < n; ++i) {
    time.time = static_cast<double>(i);
    if (i % 2 == 0) haptics.Pulse(HapticPulse::Light);
    else haptics.Continuous(0.1f, 0.1f, 0.1f);
  }
  EXPECT_EQ(haptics.TotalCount(), n);
  EXPECT_EQ(haptics.Count(HapticPulse::Light), (n + 1) / 2);
  EXPECT_EQ(haptics.ContinuousCount(), n / 2);
  EXPECT_EQ(haptics.dropped(), n - Haptics::kKept);
  const std::vector<HapticRecord> kept = haptics.records();
  ASSERT_EQ(kept.size(), Haptics::kKept);
  // The first kept time is 3007 - 1000 = 2007 and the last is 3006.
  for (std::size_t i = 0; i < kept.size(); ++i)
    ASSERT_EQ(kept[i].time, static_cast<double>(n - Haptics::kKept + i)) << "oldest first, the latest last";
  EXPECT_EQ(haptics.ToJson().size(), Haptics::kKept);
  // The literal counts hold only while kKept is 1000; the checks above follow the constant by
  // themselves.
  EXPECT_EQ(haptics.CountsJson(), nlohmann::json::parse(R"({"Light": 1504, "Medium": 0, "Soft": 0, "Success": 0,
                                                             "Warning": 0, "Continuous": 1503})"));
  // Clearing resets the running totals as well as the kept records, and recording must work again
  // after an overrun.
  haptics.Clear();
  EXPECT_EQ(haptics.TotalCount(), 0u);
  EXPECT_TRUE(haptics.records().empty());
  haptics.Pulse(HapticPulse::Soft);
  EXPECT_EQ(haptics.records().size(), 1u);
}

TEST(HapticsTest, TheWorldStampsRequestsWithItsClock) {
  World world;
  world.Frame(0.25f);
  world.haptics.Pulse(HapticPulse::Medium);
  ASSERT_EQ(world.haptics.records().size(), 1u);
  EXPECT_EQ(world.haptics.records()[0].time, 0.25);
}

}  // namespace
}  // namespace bistro
