/*
 * Loads the whole restaurant scene and checks how the controller sizes a wave, ends a dinner that
 * goes wrong and picks the eating speed. Changes to the scene are made in the callback of Load,
 * before the world boots, because components read their settings from then on. Tests then run
 * frames until a state is reached, with a time limit, and read the wave sizes and failures back
 * from the log.
 */
#include "dining/customers/costumer_controller_v.h"

#include <gtest/gtest.h>

#include "dining/customers/restaurant_fixture.h"
#include "dining/orders/opened_at_start.h"
#include "stacks/money_stack_manager.h"

namespace bistro {
namespace {

using customers_testing::RestaurantFixture;

class CostumerControllerVTest : public RestaurantFixture {};

TEST_F(CostumerControllerVTest, TheWaveSizeFollowsTheOpenCountersAndTheRandomRange) {
  struct Case {
    int counters;
    int lo, hi;  // [3, 5, 8] by counters, plus 0 or 1
  };
  const Case cases[] = {{1, 3, 4}, {2, 5, 6}, {3, 8, 9}};
  // Four seeds for each number of counters, each in a restaurant of its own. With 2 counters the
  // base is 5, so 5 or 6 customers may come.
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << c.counters << " counters, seed " << seed);
      customers_testing::Restaurant r;
      r.Load(
          [&] {
            auto* opened = r.Find("Restaurant/Dining/Opened")->GetComponent<OpenedAtStart>();
            // Both lists are cut to the same length, so each counter kept still has its kind.
            opened->counters.resize(static_cast<std::size_t>(c.counters));
            opened->kinds.resize(static_cast<std::size_t>(c.counters));
          },
          seed);
      r.Run(5.2f);
      ASSERT_EQ(r.WaveSizes().size(), 1u);
      const int n = r.WaveSizes()[0];
      EXPECT_GE(n, c.lo);
      EXPECT_LE(n, c.hi);
      EXPECT_EQ(static_cast<int>(r.controller->costumers.size()), n);
      EXPECT_EQ(r.InPlay(), n);
      EXPECT_EQ(r.orders->goalFoodAmount, n);
      // The wave is taken off the number still to spawn: a wave of 5 leaves spawnAmount - 5.
      EXPECT_EQ(r.controller->spawnCount, r.controller->spawnAmount - n);
      EXPECT_TRUE(r.controller->readyToDinner);
      EXPECT_EQ(CostumerControllerV::lastActiveCustomerController.get(), r.controller);
      for (CostumerNew* customer : r.Wave()) {
        EXPECT_NE(customer->order, PoolTypes::None);
        EXPECT_EQ(customer->customerController.get(), r.controller);
        EXPECT_EQ(customer->tableManager.get(), r.tables);
      }
    }
  }
}

class CostumerControllerVDinnerTest : public RestaurantFixture {
 protected:
  // Stored before Load, so the controller finds it when the scene boots.
  void SetUp() override { w.store->SetInt("CurrentTutorial*", 100); }
};

TEST_F(CostumerControllerVDinnerTest, AnExhaustedPoolSendsTheCustomersThereAreAndTheDinnerStillEnds) {
  // The pool makes its customers when it is created, so the smaller number has to be in place
  // before the boot.
  Load([&] { pool->createAmount = 4; });
  ASSERT_TRUE(RunUntil([&] { return controller->readyToDinner; }, 8));
  ASSERT_EQ(WaveSizes().size(), 1u);
  // The logged size is the wave that was wanted. If that is 8, the log must say 4 short of the
  // wave of 8, while the goal and the spawn count go by the 4 who came.
  EXPECT_GT(WaveSizes()[0], 4);
  EXPECT_EQ(LogLinesWith("the customer pool was"), 1);
  EXPECT_EQ(LogLinesWith(std::to_string(WaveSizes()[0] - 4) + " short of the wave of " +
                         std::to_string(WaveSizes()[0]) + "; 4 came"),
            1);
  EXPECT_EQ(controller->costumers.size(), 4u);
  EXPECT_EQ(orders->goalFoodAmount, 4) << "only those who came count in the wave's goal";
  EXPECT_EQ(controller->spawnCount, controller->spawnAmount - 4);

  ASSERT_TRUE(StartDinner());
  ASSERT_TRUE(RunUntil([&] { return !OnDinner(); }, 60)) << "the four leave and the dinner ends";
  EXPECT_EQ(InPlay(), 0);
  // The shortage must not hold up the waves that follow.
  ASSERT_TRUE(RunUntil([&] { return WaveSizes().size() == 2; }, 5)) << "and the next wave comes";
}

TEST_F(CostumerControllerVDinnerTest, CustomersWhoCannotReachTheExitAreSentBackFifteenSecondsAfterTheirMeal) {
  // The exit lies far off the walkable surface: no one walking to it gets there.
  Load([&] { Find("Restaurant/Markers/Exit")->SetPosition({70, 0, 70}); });
  ASSERT_TRUE(RunUntil([&] { return controller->readyToDinner; }, 8));
  ASSERT_TRUE(StartDinner());
  // Stays at -1 until someone leaves a table. A value of 0 or more proves that a customer ate, so
  // the message about the 15 s after a meal has a case to report.
  double firstUp = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (CostumerNew* c : Wave())
          if (c->leaveTable && firstUp < 0) firstUp = Now();
        return !OnDinner();
      },
      120))
      << "the dinner still ends";
  ASSERT_GE(firstUp, 0);
  EXPECT_GE(LogLinesWith("did not reach the exit within 15 s of its meal; sent back"), 1);
  EXPECT_EQ(InPlay(), 0);
  // The pile stands in the gap on the way out, so customers sent back from short of it leave no
  // money.
  EXPECT_EQ(Find("Restaurant/Trays/MoneyPile")->GetComponent<MoneyStackManager>()->count(), 0)
      << "no one passed the money pile";
  ASSERT_TRUE(RunUntil([&] { return WaveSizes().size() == 2; }, 5)) << "the next wave comes";
}

TEST_F(CostumerControllerVDinnerTest, TheEatingTimeMultiplierFollowsTheStoredSkillLevel) {
  struct Case {
    int level;
    float multiplier;
  };
  // Levels 0, 2 and 3 give 1.0, 0.6 and 0.5; level 9 gives 1.0, the same as no upgrade.
  for (const Case& c : {Case{0, 1.0f}, Case{2, 0.6f}, Case{3, 0.5f}, Case{9, 1.0f}}) {
    SCOPED_TRACE(c.level);
    customers_testing::Restaurant r;
    r.w.store->SetInt("SkillLevelCustomerFoodSpeed", c.level);
    r.Load();
    r.Run(0.1f);
    EXPECT_FLOAT_EQ(r.controller->customerWaitMultiplier, c.multiplier);
    // The upgrade moves on to the next entry of the list, so from level 2 the entry at index 3 is
    // expected.
    if (c.level < 3) {
      r.controller->UpgradeCustomerWaitMultiplier();
      EXPECT_FLOAT_EQ(r.controller->customerWaitMultiplier,
                      r.controller->customerWaitMultipliers[static_cast<std::size_t>(c.level + 1)]);
    }
  }
}

}  // namespace
}  // namespace bistro
