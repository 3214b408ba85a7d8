// What each kind of purchase zone switches on, and registers, when it is
// bought and when a start finds it bought.
#include <gtest/gtest.h>

#include "dining/orders/service_manager.h"
#include "economy/cook_station_ownership.h"
#include "economy/economy_fixture.h"
#include "economy/food_ownership.h"
#include "economy/helper_hire.h"
#include "economy/helper_ownership.h"
#include "economy/service_area_ownership.h"
#include "economy/tray_ownerships.h"
#include "player/path_manager.h"
#include "shared/tutorial_steps.h"

namespace bistro::economy_testing {
namespace {

using StationZonesTest = EconomyFixture;
// The tests use this same count for prices of 60 and 300. The tray station costs 20 and so has its
// own count, 28 + 20.
constexpr int kStepsToBuy30 = 28 + 30;  // the wait, then a price of 30 or more

// Adds the component already switched off, so that when a test later finds it enabled, the zone
// must have done it.
template <class T>
T* Disabled(GameObject* o) {
  auto* c = o->AddComponent<T>();
  c->SetEnabled(false);
  return c;
}

TEST_F(StationZonesTest, ABoughtStationMakesItsDishSellableNowAndAfterARestart) {
  ServiceManager* orders = nullptr;
  CookStationOwnership *grill = nullptr, *secondGrill = nullptr;
  // Both starts share this lambda. It captures the pointers by reference, so the second run
  // refills them with the new scene's objects and the checks after the restart don't look at old
  // ones.
  auto build = [&] {
    orders = w().scene.CreateObject("Orders")->AddComponent<ServiceManager>();
    grill = Zone<CookStationOwnership>("Grill", {0, 0, 0}, 300);
    grill->takeSM = Disabled<CookStationTakeSM>(grill->root.get());
    grill->takeSM->type = PoolTypes::Meat;
    secondGrill = Zone<CookStationOwnership>("Grill2", {10, 0, 0}, 300);
    secondGrill->takeSM = Disabled<CookStationTakeSM>(secondGrill->root.get());
    // The same kind as the first grill, which is what lets the test tell a count of kinds sold
    // from a count of stations: two stations open, yet maxOrderCount stays at 1.
    secondGrill->takeSM->type = PoolTypes::Meat;
  };
  Build(1000, build);
  EXPECT_TRUE(orders->activeOrderList.empty());
  StandIn(*grill);
  Steps(kStepsToBuy30);
  ASSERT_TRUE(grill->opened());
  EXPECT_TRUE(grill->takeSM->enabled());
  EXPECT_EQ(orders->activeOrderList, std::vector<PoolTypes>{PoolTypes::Meat});
  EXPECT_EQ(orders->maxOrderCount(), 1);
  // A second station of a kind already sold offers nothing more.
  StandIn(*secondGrill);
  Steps(kStepsToBuy30);
  ASSERT_TRUE(secondGrill->opened());
  EXPECT_EQ(orders->maxOrderCount(), 1);

  Restart();
  Build(-1, build);
  EXPECT_TRUE(grill->takeSM->enabled());
  EXPECT_EQ(orders->orderCountList.Find(PoolTypes::Meat) != nullptr, true);
  EXPECT_EQ(orders->maxOrderCount(), 1);
  // Without a purchase line in the log, the grills must have come on because they were found
  // bought, not because they were bought a second time.
  EXPECT_FALSE(w().log.Contains("purchased"));
}

TEST_F(StationZonesTest, ACounterZoneRegistersItsCounterAndTakesTheEntryPathWhenItComesOn) {
  ServiceManager* orders = nullptr;
  ServiceAreaOwnership* zone = nullptr;
  PathManager* paths = nullptr;
  GameObject *oldPath = nullptr, *newPath = nullptr;
  Build(1000, [&] {
    orders = w().scene.CreateObject("Orders")->AddComponent<ServiceManager>();
    paths = w().scene.CreateObject("Paths")->AddComponent<PathManager>();
    oldPath = w().scene.CreateObject("PathA");
    newPath = w().scene.CreateObject("PathB");
    // The new path starts hidden and the old one shown, so the swap is visible in both objects.
    newPath->SetActive(false);
    paths->firstPath = oldPath;
    paths->moneyArea = w().scene.CreateObject("MoneyArea");
    zone = Zone<ServiceAreaOwnership>("MeatCounter", {0, 0, 0}, 60);
    zone->serviceAreaSM = Disabled<ServiceAreaSM>(zone->root.get());
    zone->serviceAreaSM->type = PoolTypes::Meat;
    zone->path = newPath;
    zone->isMoneyAreaRight = true;
  });
  // At its first frame, bought or not.
  EXPECT_TRUE(newPath->activeSelf());
  EXPECT_FALSE(oldPath->activeSelf());
  // The money area was created without a position, so this offset comes from the zone having
  // isMoneyAreaRight set.
  EXPECT_FLOAT_EQ(paths->moneyArea->localPosition().x, 5.2f);
  // The path and the money area have already changed here, but the counter itself is registered
  // with the orders only once it is bought.
  EXPECT_TRUE(orders->serviceAreaSMList.empty());
  StandIn(*zone);
  Steps(kStepsToBuy30);
  ASSERT_TRUE(zone->opened());
  EXPECT_TRUE(zone->serviceAreaSM->enabled());
  ASSERT_EQ(orders->serviceAreaSMList.size(), 1u);
  // The registered entry must be the zone's own counter, not just one of the right kind.
  EXPECT_EQ(orders->serviceAreaSMList[0].get(), zone->serviceAreaSM.get());
}

TEST_F(StationZonesTest, ACrateZoneSwitchesItsCrateOn) {
  FoodOwnership *bought = nullptr, *locked = nullptr;
  // The zone's name followed by "level0" is the key that marks it as bought, so this opens "Crate"
  // and leaves "Crate2" locked. It is written before Build because the zones look for it when they
  // start. Nobody stands in a zone here, and 10 in money is below either price, so a purchase
  // cannot explain the result.
  w().store->SetInt("Cratelevel0", 1);
  Build(10, [&] {
    bought = Zone<FoodOwnership>("Crate", {0, 0, 0}, 100);
    bought->foodStackManager = Disabled<FoodStackManager>(bought->root.get());
    locked = Zone<FoodOwnership>("Crate2", {10, 0, 0}, 100);
    locked->foodStackManager = Disabled<FoodStackManager>(locked->root.get());
  });
  EXPECT_TRUE(bought->foodStackManager->enabled());
  EXPECT_FALSE(locked->foodStackManager->enabled());
}

// Takes the tutorial's place in the scene and counts how often the step is ended. The flag passed
// to EndTutorial is ignored.
struct TutorialStub : Component, TutorialSteps {
  BISTRO_COMPONENT(TutorialStub)
 public:
  int ended = 0;
  void EndTutorial(bool) override { ++ended; }
  void StartTutorial(int, bool) override {}
};

TEST_F(StationZonesTest, BuyingTheTrayStationFirstEndsTheOpeningTutorialStep) {
  // Step 0 is the opening step and must be ended once by the purchase. Step 2 is a later one, and
  // the same purchase must leave it alone.
  for (int step : {0, 2}) {
    SCOPED_TRACE(step);
    // Each round begins afresh, so the station bought in the first round is not already open in
    // the second. The tutorial step is stored after this and before Build.
    Fresh();
    w().store->SetInt("CurrentTutorial*", step);
    TrayTakeOwnership* zone = nullptr;
    TutorialStub* tutorial = nullptr;
    Build(100, [&] {
      tutorial = w().scene.CreateObject("Tutorial")->AddComponent<TutorialStub>();
      zone = Zone<TrayTakeOwnership>("TrayLine", {0, 0, 0}, 20);
      zone->trayTakeStackManager = Disabled<TrayTakeStackManager>(zone->root.get());
    });
    StandIn(*zone);
    Steps(28 + 20);
    ASSERT_TRUE(zone->opened());
    EXPECT_TRUE(zone->trayTakeStackManager->enabled());
    EXPECT_EQ(tutorial->ended, step == 0 ? 1 : 0);
  }
}

// Keeps the flag of each Hired call in order, so a single comparison checks both how many calls
// came and whether each was a purchase or a start.
struct HireStub : Component, HelperHire {
  BISTRO_COMPONENT(HireStub)
 public:
  std::vector<bool> hires;  // atPurchase of each
  void Hired(bool atPurchase) override { hires.push_back(atPurchase); }
};

TEST_F(StationZonesTest, AHelperZoneBringsItsHelperInAndHidesUntilTheStaffTutorialStep) {
  struct Case {
    int tutorialStep;
    bool boughtBefore;
    bool zoneShown;
  };
  // The tutorial step alone decides whether the zone shows: hidden at 8, shown at 9. The earlier
  // purchase alone decides whether the helper is there at the start. The second case is the one
  // that separates them, with a hidden zone that still brings its helper in.
  for (Case c : {Case{8, false, false}, Case{8, true, false}, Case{9, false, true}, Case{9, true, true}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.tutorialStep << (c.boughtBefore ? ", bought" : ""));
    Fresh();
    w().store->SetInt("CurrentTutorial*", c.tutorialStep);
    if (c.boughtBefore) w().store->SetInt("Waiterlevel0", 1);
    HelperOwnerShip* zone = nullptr;
    GameObject* helper = nullptr;
    HireStub* hire = nullptr;
    Build(1000, [&] {
      helper = w().scene.CreateObject("Waiter");
      hire = helper->AddComponent<HireStub>();
      // Hidden before the zone starts, so an active helper afterwards was brought in by the zone.
      helper->SetActive(false);
      zone = Zone<HelperOwnerShip>("Waiter", {0, 0, 0}, 300);
      zone->helperObj = helper;
    });
    EXPECT_EQ(zone->gameObject().activeSelf(), c.zoneShown);
    EXPECT_EQ(helper->activeSelf(), c.boughtBefore);
    // A helper found bought is announced once with false, as no purchase is happening now. An
    // unbought one is not announced at all.
    EXPECT_EQ(hire->hires, c.boughtBefore ? std::vector<bool>{false} : std::vector<bool>{});
    // Of the four cases, only step 9 without an earlier purchase goes on to buy, because the zone
    // must be both visible and still for sale.
    if (!c.zoneShown || c.boughtBefore) continue;
    StandIn(*zone);
    Steps(kStepsToBuy30);
    ASSERT_TRUE(zone->opened());
    EXPECT_TRUE(helper->activeSelf());
    EXPECT_EQ(hire->hires, std::vector<bool>{true});
  }
}

}  // namespace
}  // namespace bistro::economy_testing
