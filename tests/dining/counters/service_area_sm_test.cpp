/*
 * Drives ServiceAreaSM counters through a player or an opponent standing in their zone, and checks
 * the dishes moved, the prices and who is told about them. Run plays the frames in which the
 * intake loop works, so the expected counts depend on how much time has passed. Prices come from
 * one level shared by the counters and kept in the world's store. The fakes for the versus match
 * and the order panel are reached through global pointers that the registered providers read, so a
 * test installs one by setting its pointer.
 */
#include "dining/counters/service_area_sm.h"

#include <gtest/gtest.h>

#include "dining/counters/versus_service.h"
#include "dining/dining_fixture.h"
#include "shared/order_panel.h"

namespace bistro {
namespace {

using dining_testing::DiningFixture;
using kitchen_testing::Shown;

// Stands in for the versus match's side of the arena's counters.
struct FakeVersus : VersusService {
  std::vector<std::string> calls;
  StackManager* front = nullptr;
  void CountPlayerDish(PoolTypes kind, Vec3) override { calls.push_back("player " + std::string(PoolTypeName(kind))); }
  void CountOpponentDish(PoolTypes kind, PoolTypes counterType) override {
    calls.push_back("opponent " + std::string(PoolTypeName(kind)) + " at " + std::string(PoolTypeName(counterType)));
  }
  StackManager* OpponentFrontStack() override { return front; }
};
FakeVersus* g_versus = nullptr;
// The provider is registered once for the whole binary but reads g_versus when called, so a test
// can put its own fake in place, and null means there is no match.
const Seam<VersusService>::Provide kVersus{[]() -> VersusService* { return g_versus; }};

struct FakePanel : OrderPanel {
  int refreshes = 0;
  void AdjustGoalFoodCount() override { ++refreshes; }
};
FakePanel* g_panel = nullptr;
const Seam<OrderPanel>::Provide kPanel{[]() -> OrderPanel* { return g_panel; }};

constexpr Vec3 kBurgerAt{10, 0, 0};

// One open burger counter, a player able to carry ten dishes and a counting panel, ready before
// each test. The level's panel is installed for all of these tests; a versus match is installed by
// the test that needs one.
struct CounterTest : DiningFixture {
  ServiceAreaSM* burger = nullptr;
  FakePanel panel;
  void SetUp() override {
    DiningFixture::SetUp();
    g_panel = &panel;
    MakePlayer();
    carry->frontStackCapacity = 10;
    burger = Counter("BurgerCounter", kBurgerAt, PoolTypes::Hamburger, {"Hamburger"});
    Open(*burger);
  }
  void TearDown() override {
    // The providers outlive the test, so both pointers are cleared before the fixture, and the
    // panel inside it, is destroyed.
    g_panel = nullptr;
    g_versus = nullptr;
  }
  void Enter() { StandAt(player->gameObject(), kBurgerAt); }
};

TEST_F(CounterTest, OnlyAcceptedDishesMoveTopFirstOneEveryTakePeriod) {
  // Bottom to top, so index 4 is the top burger. Once it has gone a Pizza is on top, and the
  // intake has to reach past it to the next burger.
  GiveDishes({PoolTypes::Hamburger, PoolTypes::Pizza, PoolTypes::Hamburger, PoolTypes::Pizza, PoolTypes::Hamburger});
  // Kept to tell the carried object apart from the one that later stands on the counter.
  GameObject* topBurger = carry->frontStacks[4].get();
  Tutorial(7);
  Enter();
  Run(0.05f);
  ASSERT_EQ(burger->count(), 1) << "the first at once";
  EXPECT_EQ(FrontKinds(), (std::vector<PoolTypes>{PoolTypes::Hamburger, PoolTypes::Pizza, PoolTypes::Hamburger,
                                                  PoolTypes::Pizza}))
      << "the top burger went";
  EXPECT_NE(burger->top(), topBurger) << "a fresh plate stands on the counter";
  EXPECT_EQ(Dish(burger->top()), PoolTypes::Hamburger);
  EXPECT_FALSE(Shown(burger->inputvisual.get()));
  // About 0.15 s after entering, the second dish is still due; at about 0.25 s it has moved. The
  // take period lies between the two.
  Run(0.1f);
  EXPECT_EQ(burger->count(), 1) << "the next waits the take period";
  Run(0.1f);
  EXPECT_EQ(burger->count(), 2);
  // Far longer than the last burger needs, which also shows that the pizzas are left alone.
  Run(1);
  EXPECT_EQ(burger->count(), 3);
  EXPECT_EQ(FrontKinds(), (std::vector<PoolTypes>{PoolTypes::Pizza, PoolTypes::Pizza})) << "closed up";
  EXPECT_EQ(Kinds(*burger), (std::vector<PoolTypes>{PoolTypes::Hamburger, PoolTypes::Hamburger, PoolTypes::Hamburger}));
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 3u);
  // Each dish is counted for the dinner, refreshes the panel and ends the
  // serving step of the tutorial.
  EXPECT_EQ(*orders->initialFoodCountsByType.Find(PoolTypes::Hamburger), 3);
  EXPECT_EQ(orders->foodAmount, 3);
  EXPECT_EQ(orders->initialFoodCount, 3);
  EXPECT_EQ(panel.refreshes, 3);
  auto* tutorial = w.scene.FindObjectOfType<kitchen_testing::FakeTutorial>();
  // Three copies of the same call, one for each burger taken.
  EXPECT_EQ(tutorial->calls, (std::vector<std::string>(3, "End(true)")));
}

TEST_F(CounterTest, AFullCounterTakesNothing) {
  burger->maxCapacity = 2;
  GiveDishes({PoolTypes::Hamburger, PoolTypes::Hamburger, PoolTypes::Hamburger, PoolTypes::Hamburger});
  Enter();
  Run(1);
  EXPECT_EQ(burger->count(), 2);
  EXPECT_EQ(carry->frontCount(), 2);
  // Coming back starts the intake afresh, and the full counter must still refuse the two dishes
  // left on the tray.
  Leave(player->gameObject());
  Run(0.1f);
  Enter();
  Run(1);
  EXPECT_EQ(burger->count(), 2);
  EXPECT_EQ(carry->frontCount(), 2);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 2u);
}

// Follows two overlapping intake loops. Counted from the first entry, the first loop takes at once
// and again near 0.25 and 0.45 s; the second, started near 0.1 s, takes at once and again near
// 0.35 s. Together they bring the count from 1 to 5. Re-entry clears isStop before the first loop
// wakes, which is why that loop carries on.
TEST_F(CounterTest, LeavingStopsTheIntakeAndComingBackWhileItWaitsRunsTwoLoops) {
  GiveDishes({PoolTypes::Hamburger, PoolTypes::Hamburger, PoolTypes::Hamburger, PoolTypes::Hamburger,
              PoolTypes::Hamburger, PoolTypes::Hamburger});
  Enter();
  Run(0.05f);
  EXPECT_EQ(burger->count(), 1);
  Leave(player->gameObject());
  Run(0.05f);
  EXPECT_TRUE(burger->isStop);
  Enter();  // the first loop still waits out its period
  Run(0.05f);
  EXPECT_EQ(burger->count(), 2) << "the second loop takes at once";
  EXPECT_FALSE(burger->isStop);
  Run(0.1f);
  EXPECT_EQ(burger->count(), 3) << "the first one, woken, goes on too";
  Run(0.1f);
  EXPECT_EQ(burger->count(), 4);
  Run(0.1f);
  EXPECT_EQ(burger->count(), 5) << "two dishes every take period";
  EXPECT_EQ(carry->frontCount(), 1) << "then the counter is full";
  Run(1);
  EXPECT_EQ(burger->count(), 5);
}

TEST_F(CounterTest, PricesFollowTheSharedLevel) {
  struct Case {
    int storedLevel;
    int price;
    bool logged;
  };
  // Levels index the counter's price list: 0 gives 10 and 2 gives 20. Level 5 lies past the end,
  // so the last entry, 20, is used and one line is logged.
  for (Case c : {Case{0, 10, false}, Case{2, 20, false}, Case{5, 20, true}}) {
    ServiceAreaSM::SetServiceAreaPriceLevel(c.storedLevel);
    // Setting the level also writes it to the store, so it is there for the next world to read.
    EXPECT_EQ(w.store->GetInt("ServiceAreaPriceLevel", -1), c.storedLevel);
    ServiceAreaSM* counter = Counter("TacoCounter", {30, 0, 0}, PoolTypes::Taco, {"Taco"});
    EXPECT_EQ(counter->price, c.price) << "level " << c.storedLevel;
    EXPECT_EQ(counter->priceTxt->text, "$" + std::to_string(c.price));
    EXPECT_EQ(LogLinesWith("TacoCounter: ServiceAreaSM.prices has no entry for price level 5; its last entry is used"),
              c.logged ? 1 : 0);
    // Switched off before the next case puts another TacoCounter in the same place.
    counter->gameObject().SetActive(false);
  }
}

TEST_F(CounterTest, TheMoneyGainSkillRaisesEveryOpenCounterAndTheOnesOpenedLater) {
  // Each counter has its own list, so one shared level gives different prices: level 1 means 9
  // here, 2 for the versus counter and 5 for the closed one.
  ServiceAreaSM* pizza = Counter("PizzaCounter", {20, 0, 0}, PoolTypes::Pizza, {"Pizza"}, 5, {7, 9, 11});
  ServiceAreaSM* versus = Counter("VersusCounter", {40, 0, 0}, PoolTypes::Pizza, {"Pizza"}, 5, {1, 2, 3}, true);
  ServiceAreaSM* closed = Counter("ClosedCounter", {50, 0, 0}, PoolTypes::Taco, {"Taco"}, 5, {4, 5, 6});
  closed->gameObject().SetActive(false);
  EXPECT_EQ(burger->priceTxt->text, "$10");
  burger->UpgradePricesButton();  // the skill still stored at 0
  EXPECT_EQ(w.store->GetInt("ServiceAreaPriceLevel", -1), 1);
  EXPECT_EQ(burger->priceTxt->text, "$15");
  EXPECT_EQ(pizza->priceTxt->text, "$9");
  EXPECT_EQ(versus->price, 1) << "the arena's counters are not among the active ones";
  EXPECT_EQ(closed->price, 4);
  closed->gameObject().SetActive(true);
  EXPECT_EQ(closed->price, 5) << "enabled later, at the same level";
  // The second press comes from another counter and brings the shared level to 2, so the burger
  // counter moves to its third price.
  w.store->SetInt("SkillLevelMoneyGainIncrease", 1);
  pizza->UpgradePricesButton();
  EXPECT_EQ(burger->price, 20);
  // The level is read once and then kept.
  w.store->SetInt("ServiceAreaPriceLevel", 0);
  // Reading the store again would drop the burger price to 10, the entry for level 0; staying at
  // 20 shows that the kept level is used.
  ServiceAreaSM::UpgradePrices();
  EXPECT_EQ(burger->price, 20);
}

TEST_F(CounterTest, ACustomerTakesTheTopDishAndTheEmptyCounterShowsItsHint) {
  GiveDishes({PoolTypes::Hamburger, PoolTypes::Hamburger});
  Enter();
  Run(0.5f);
  ASSERT_EQ(burger->count(), 2);
  GameObject* top = burger->top();
  // ReturnSalad hands out the top dish whatever its kind, here a burger. With two dishes, the
  // first call leaves one and the hint stays hidden, the second empties the counter and shows it,
  // and the third has nothing to return.
  EXPECT_EQ(burger->ReturnSalad(), top);
  EXPECT_FALSE(Shown(burger->inputvisual.get()));
  burger->ReturnSalad();
  EXPECT_TRUE(Shown(burger->inputvisual.get()));
  EXPECT_EQ(burger->ReturnSalad(), nullptr);
}

TEST_F(CounterTest, TheArenaCountersCountThroughTheVersusMatch) {
  FakeVersus versus;
  g_versus = &versus;
  constexpr Vec3 kArena{40, 0, 0};
  // A capacity of 3 leaves two places after the player's Pizza, so one of the opponent's three
  // dishes has to stay behind.
  ServiceAreaSM* arena = Counter("VersusCounter", kArena, PoolTypes::Pizza, {"Pizza"}, 3, {1}, true);
  GiveDishes({PoolTypes::Pizza});
  StandAt(player->gameObject(), kArena);
  Run(0.5f);
  EXPECT_EQ(arena->count(), 1);
  EXPECT_EQ(orders->foodAmount, 0) << "not the level's food";
  EXPECT_EQ(panel.refreshes, 0);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 1u);
  // The player steps out first, so the dishes, calls and pulses that follow can be put down to the
  // opponent.
  Leave(player->gameObject());
  Run(0.1f);

  // The opponent hands over whatever is on top of its front stack.
  auto* opponent = Opponent(PoolTypes::Pizza);
  versus.front = opponent->front.get();
  // Stacked bottom to top and handed over from the top: Taco, then Pizza, while the lower Taco
  // stays. The Taco is accepted although the counter lists only Pizza.
  for (PoolTypes kind : {PoolTypes::Taco, PoolTypes::Pizza, PoolTypes::Taco})
    if (opponent->front->AddFrontStackPvP("PlateReady", kArena, false))
      opponent->front->GiveNewFrontTypeToReadyFoodPvP(kind, 0, false);
  StandAt(opponent->gameObject(), kArena);
  Run(0.05f);
  EXPECT_EQ(arena->count(), 2);
  Run(1);
  EXPECT_EQ(arena->count(), 3) << "up to its capacity";
  EXPECT_EQ(opponent->front->count(), 1);
  EXPECT_EQ(Kinds(*arena), (std::vector<PoolTypes>{PoolTypes::Pizza, PoolTypes::Taco, PoolTypes::Pizza}));
  EXPECT_EQ(versus.calls, (std::vector<std::string>{"player Pizza", "opponent Taco at Pizza", "opponent Pizza at Pizza"}));
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 1u) << "no pulse for the opponent";
}

TEST(PriceLevelCache, EachWorldReadsItsStoredLevelOnceAndKeepsIt) {
  // Each value differs from the one before it, so a level carried over from the previous world
  // would show.
  for (int stored : {2, 0, 1}) {
    World w;
    w.store->SetInt("ServiceAreaPriceLevel", stored);
    EXPECT_EQ(ServiceAreaSM::ServiceAreaPriceLevel(), stored);
    // A value written after the first read, which the second read must not pick up.
    w.store->SetInt("ServiceAreaPriceLevel", 9);
    EXPECT_EQ(ServiceAreaSM::ServiceAreaPriceLevel(), stored) << "read once";
  }
}

}  // namespace
}  // namespace bistro
