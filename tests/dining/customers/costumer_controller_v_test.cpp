#include "dining/customers/costumer_controller_v.h"

#include <gtest/gtest.h>

#include "dining/customers/restaurant_fixture.h"
#include "dining/orders/opened_at_start.h"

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
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(testing::Message() << c.counters << " counters, seed " << seed);
      customers_testing::Restaurant r;
      r.Load([&] {
        auto* opened = r.Find("Restaurant/Dining/Opened")->GetComponent<OpenedAtStart>();
        opened->counters.resize(static_cast<std::size_t>(c.counters));
        opened->kinds.resize(static_cast<std::size_t>(c.counters));
      }, seed);
      r.Run(5.2f);
      ASSERT_EQ(r.WaveSizes().size(), 1u);
      const int n = r.WaveSizes()[0];
      EXPECT_GE(n, c.lo);
      EXPECT_LE(n, c.hi);
      EXPECT_EQ(static_cast<int>(r.controller->costumers.size()), n);
      EXPECT_EQ(r.InPlay(), n);
      EXPECT_EQ(r.orders->goalFoodAmount, n);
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
}  // namespace
}  // namespace bistro
