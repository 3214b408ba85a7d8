/*
 * The UpgradeManager turns stored levels into values and applies them to the player's carry stack,
 * the trolley and the helper roster. It does so once at the start and again after each purchase. A
 * purchase checks the balance, stores the new level and the money, and raises whenBuy, while a
 * refusal raises whenCantBuy and changes nothing. Levels or positions outside the authored tables
 * are reported in the log.
 */
#include "economy/upgrade_manager.h"

#include <gtest/gtest.h>

#include <array>

#include "economy/upgrade_fixture.h"
#include "economy/upgrade_targets.h"

namespace bistro::economy_testing {
namespace {

using UpgradeManagerTest = UpgradeFixture;
using T = Upgrade::upgradeTypes;

TEST_F(UpgradeManagerTest, AStartAppliesTheStoredLevelsToEveryTarget) {
  w().store->SetInt("UpgradePLAYERTRAY", 1);
  w().store->SetInt("UpgradePLAYERFOOD", 2);
  // No money is needed to apply levels that are already stored.
  BuildUpgrades(0);
  EXPECT_EQ(TrayCapacity(), 5);
  EXPECT_EQ(FoodCapacity(), 8) << "values are truncated";
  EXPECT_EQ(carry->frontStackCapacity, 8);
  const Upgrade& food = manager->upgrades[1];
  EXPECT_EQ(food.currentLevel, 2);
  // At level 2 the food table's third price, 200, is the next one to pay.
  EXPECT_EQ(food.currentPrice, 200);
  EXPECT_EQ(food.currentValue, 8);
  EXPECT_EQ(manager->ReturnUpgr(T::HELPERDISH), &manager->upgrades[5]);
}

TEST_F(UpgradeManagerTest, MoneyEqualToThePriceBuysAndOneLessIsRefused) {
  struct Case {
    int money;
    bool bought;
  };
  // The tray costs 40, so these two amounts lie on either side of the comparison: 40 buys and
  // leaves 0, while 39 is refused and stays 39.
  for (Case c : {Case{40, true}, Case{39, false}}) {
    SCOPED_TRACE(c.money);
    Fresh();
    BuildUpgrades(c.money);
    int bought = 0, refused = 0;
    CallbackConnection onBuy = manager->whenBuy.Add([&] { ++bought; });
    CallbackConnection onRefuse = manager->whenCantBuy.Add([&] { ++refused; });
    // Only growth is compared, so the test does not depend on how many times a purchase writes the
    // store.
    std::size_t flushes = Flushes();
    manager->UpgradeItem(0);
    EXPECT_EQ(bought, c.bought ? 1 : 0);
    EXPECT_EQ(refused, c.bought ? 0 : 1);
    EXPECT_EQ(StoredInt("UpgradePLAYERTRAY", 0), c.bought ? 1 : 0);
    EXPECT_EQ(MoneyManager::money(), c.bought ? 0 : c.money);
    EXPECT_EQ(StoredInt("money"), c.bought ? 0 : c.money) << "a purchase stores the balance";
    EXPECT_EQ(TrayCapacity(), c.bought ? 5 : 3) << "at once";
    EXPECT_EQ(Flushes() > flushes, c.bought);
    EXPECT_EQ(w().haptics.Count(HapticPulse::Soft), c.bought ? 1u : 0u);
  }
}

TEST_F(UpgradeManagerTest, BuyingFoodSetsTheFrontStackFromTheFoodValueWhateverIsCarried) {
  BuildUpgrades(1000);
  // Carrying trays: the back stack's capacity is the tray one.
  carry->SetPoolType(PoolTypes::Tray);
  ASSERT_EQ(carry->stackCapacity, 3);
  // Food goes from 4 to 6. The front stack must follow it, while the back stack keeps the tray's 3
  // because trays are being carried.
  manager->UpgradeItem(1);
  EXPECT_EQ(carry->frontStackCapacity, 6);
  EXPECT_EQ(carry->stackCapacity, 3);
  EXPECT_EQ(FoodCapacity(), 6);
}

TEST_F(UpgradeManagerTest, ALevelBeyondTheTablesUsesTheLastEntryAndSaysWhich) {
  // The food table has four values, levels 0 to 3, so level 9 falls back to the last one, 10. The
  // price has no such fallback and stays at its initial 0.
  w().store->SetInt("UpgradePLAYERFOOD", 9);
  BuildUpgrades(0);
  EXPECT_EQ(FoodCapacity(), 10);
  EXPECT_EQ(manager->upgrades[1].currentPrice, 0) << "no price to read: it keeps what it had";
  EXPECT_TRUE(w().log.Contains("UpgradeManager: Food capacity (PLAYERFOOD) is at level 9 but has values for 4 levels"));
  EXPECT_FALSE(w().log.Contains("Tray capacity"));
}

// One object plays both the roster and the trolley and records their calls, so a test can see the
// values and how often they were sent.
struct RosterStub final : HelperRoster, PlayerTrolley {
  std::vector<std::array<int, 5>> helperCalls;
  std::vector<int> trolleyCalls;
  void UpgradeHelper(int tray, int dish, int food, int trolley, int speed) override {
    helperCalls.push_back({tray, dish, food, trolley, speed});
  }
  void UpgradeCapacity(int value) override { trolleyCalls.push_back(value); }
};
// The seam overrides below are lambdas without captures, so they reach the test's local stub
// through this pointer. It is reset at the end of the test because the stub dies there.
RosterStub* roster = nullptr;

TEST_F(UpgradeManagerTest, EveryPurchaseReappliesAllEightValuesToTheTrolleyAndTheRoster) {
  RosterStub stub;
  roster = &stub;
  // Both overrides must be in place before BuildUpgrades, since the start already makes one call
  // to each target.
  Seam<HelperRoster>::Override rosterSeam([]() -> HelperRoster* { return roster; });
  Seam<PlayerTrolley>::Override trolleySeam([]() -> PlayerTrolley* { return roster; });
  w().store->SetInt("UpgradeHELPERFOOD", 1);
  BuildUpgrades(100);
  ASSERT_EQ(stub.helperCalls.size(), 1u);
  // Tray, dish, food, trolley, speed.
  EXPECT_EQ(stub.helperCalls[0], (std::array<int, 5>{1, 1, 2, 1, 1}));
  EXPECT_EQ(stub.trolleyCalls, std::vector<int>{1});
  // The tray upgrade is not among the five helper values, so the second call repeats the first. It
  // still has to come, because a purchase applies the whole list again.
  manager->UpgradeItem(0);
  ASSERT_EQ(stub.helperCalls.size(), 2u);
  EXPECT_EQ(stub.helperCalls[1], (std::array<int, 5>{1, 1, 2, 1, 1}));
  // Position 3 is the helpers' speed, the last of the five values, and goes from 1 to 2. Position
  // 2, bought next, is the trolley's capacity.
  manager->UpgradeItem(3);
  EXPECT_EQ(stub.helperCalls.back(), (std::array<int, 5>{1, 1, 2, 1, 2}));
  manager->UpgradeItem(2);
  EXPECT_EQ(stub.trolleyCalls.back(), 2);
  roster = nullptr;
}

TEST_F(UpgradeManagerTest, AShortListPushesWhatItHasAndSaysSo) {
  BuildUpgrades(100, [&] { manager->upgrades.resize(2); });
  EXPECT_TRUE(w().log.Contains("UpgradeManager: 2 upgrades authored"));
  // The two entries that remain are still applied: the carry stack began at 1 and now holds the
  // tray's first value.
  EXPECT_EQ(TrayCapacity(), 3);
  manager->UpgradeItem(5);
  EXPECT_TRUE(w().log.Contains("UpgradeManager: no upgrade at position 5"));
  EXPECT_EQ(MoneyManager::money(), 100);
}

}  // namespace
}  // namespace bistro::economy_testing
