#include "stacks/transfer_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"

namespace bistro {
namespace {

// A carrier without room for a while, then with room: when is it served?
TEST(TransferTimer, ResetFormsDifferOnceTheCarrierHasRoom) {
  struct Case {
    TransferReset reset;
    int firstServedStep;
  };
  // Period 0.09 s, steps of 0.02 s: the timer first exceeds it on step 5.
  // Room comes at step 8.
  const Case cases[] = {{TransferReset::EveryPeriod, 10}, {TransferReset::OnTransfer, 8}};
  for (const auto& c : cases) {
    World w;
    w.time.deltaTime = 0.02f;
    TransferTimer t;
    t.Restart();
    int served = -1;
    for (int step = 1; step <= 20 && served < 0; ++step) {
      bool room = step >= 8;
      if (t.Stay(c.reset, 0.09f, true, [&] { return room; })) served = step;
    }
    EXPECT_EQ(served, c.firstServedStep) << static_cast<int>(c.reset);
  }
}

TEST(TransferTimer, FirstVisitorIsServedAtOnceAndUninterestedOnesOnlyAdvance) {
  World w;
  w.time.deltaTime = 0.02f;
  TransferTimer t;
  EXPECT_TRUE(t.Stay(TransferReset::EveryPeriod, 0.5f, true, [] { return true; }));
  EXPECT_FLOAT_EQ(t.timeSinceLastStack, 0);
  bool called = false;
  for (int i = 0; i < 30; ++i) t.Stay(TransferReset::EveryPeriod, 0.1f, false, [&] { return called = true; });
  EXPECT_FALSE(called);
  EXPECT_NEAR(t.timeSinceLastStack, 0.6f, 1e-4f);
}

TEST(TransferTimer, RecognisesOnlyTheStationsTags) {
  static constexpr TransferRule kRules[] = {{"Player", TransferPace::Carrier, TransferReset::EveryPeriod},
                                            {"TrayHelper", TransferPace::Station, TransferReset::OnTransfer}};
  World w;
  GameObject* body = w.scene.CreateObject("Body");
  body->SetTag("TrayHelper");
  const TransferRule* r = TransferTimer::Recognise(kRules, *body);
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->PeriodOf({.carrier = 0.3f, .station = 0.1f}), 0.1f);
  body->SetTag("Customer");
  EXPECT_EQ(TransferTimer::Recognise(kRules, *body), nullptr);
}

// A station that gives is paced by the carrier, one that takes by itself,
// whatever the other side's period is.
TEST(TransferTimer, RulePicksWhosePeriodPaces) {
  struct Case {
    TransferPace pace;
    int firstServedStep;
  };
  // Steps of 0.02 s; carrier period 0.09 s (exceeded on step 5), station
  // period 0.15 s (exceeded on step 8).
  const Case cases[] = {{TransferPace::Carrier, 5}, {TransferPace::Station, 8}};
  for (const auto& c : cases) {
    World w;
    w.time.deltaTime = 0.02f;
    const TransferRule rule{"Player", c.pace, TransferReset::OnTransfer};
    TransferTimer t;
    t.Restart();
    int served = -1;
    for (int step = 1; step <= 20 && served < 0; ++step)
      if (t.Stay(rule, {.carrier = 0.09f, .station = 0.15f}, true, [] { return true; })) served = step;
    EXPECT_EQ(served, c.firstServedStep) << static_cast<int>(c.pace);
  }
}

// A period of a whole number of frames: the timer reaches it on that frame
// and exceeds it, and serves, only on the next.
TEST(TransferTimer, ServesOnceThePeriodIsExceededNotWhenReached) {
  for (TransferReset reset : {TransferReset::EveryPeriod, TransferReset::OnTransfer}) {
    World w;
    w.time.deltaTime = 0.25f;  // exact in binary: the sum lands on 0.5 exactly
    TransferTimer t;
    t.Restart();
    std::vector<int> served;
    for (int stay = 1; stay <= 9; ++stay)
      if (t.Stay(reset, 0.5f, true, [] { return true; })) served.push_back(stay);
    EXPECT_EQ(served, (std::vector<int>{3, 6, 9})) << static_cast<int>(reset);
  }
}

// A stay adds the frame time, whatever the physics step is.
TEST(TransferTimer, AStayAddsTheFrameTime) {
  for (float frame : {1.0f / 30, 1.0f / 120}) {
    World w;
    w.time.fixedDeltaTime = 0.02f;
    w.time.deltaTime = frame;
    TransferTimer t;
    t.Restart();
    for (int i = 0; i < 6; ++i) t.Advance();
    EXPECT_FLOAT_EQ(t.timeSinceLastStack, 6 * frame);
  }
}

}  // namespace
}  // namespace bistro
