/*
 * Checks the roster that tells the staff where to go, what to fetch and how good they are. Lookups
 * walk its lists and return the first match or null, the recipe comes from whatever recipe source
 * the scene offers, and one upgrade call is spread over the helpers and the trolley. The most
 * recently created roster is the one found through the static instance.
 */
#include "staff/helper_system.h"

#include <gtest/gtest.h>

#include "staff/staff_fixture.h"

namespace bistro::testing {
namespace {

using HelperSystemTest = StaffFixture;

TEST_F(HelperSystemTest, DestinationsAreTheFirstMatchInListOrder) {
  FoodStackManager* meatA = Crate("MeatA", PoolTypes::Meat, {0, 0, 4});
  Crate("MeatB", PoolTypes::Meat, {4, 0, 4});
  FoodStackManager* potato = Crate("Potatoes", PoolTypes::Potato, {8, 0, 4});
  EXPECT_EQ(roster->GetNeededFood(PoolTypes::Meat), &meatA->gameObject());
  EXPECT_EQ(roster->GetNeededFood(PoolTypes::Potato), &potato->gameObject());
  // No crate holds tomatoes, so the caller gets null and has to cope with it.
  EXPECT_EQ(roster->GetNeededFood(PoolTypes::Tomato), nullptr);

  EXPECT_EQ(roster->GetActivePotPoint(), nullptr);
  EXPECT_EQ(roster->ReturnReadyPos(), nullptr);
  TestPot* first = Pot("First", {0, 0, -4});
  TestPot* second = Pot("Second", {4, 0, -4});
  first->SetEnabled(false);
  EXPECT_EQ(roster->GetActivePotPoint(), static_cast<HelperPot*>(second));
  EXPECT_EQ(roster->ReturnReadyPos(), nullptr);  // no pot ready: pot helpers keep polling
  second->ready = true;
  EXPECT_EQ(roster->ReturnReadyPos(), second->point.get());
  // First is still switched off, yet its point is returned: this lookup goes by readiness, whereas
  // GetActivePotPoint passes over a pot that is switched off.
  first->ready = true;
  EXPECT_EQ(roster->ReturnReadyPos(), first->point.get());
}

TEST_F(HelperSystemTest, NewRecipeAsksForTheDaysRecipeAndKeepsIt) {
  // The lambda below captures nothing, so it can only reach an object with static lifetime. Being
  // static, the object outlives the test, which is why foods is assigned and not appended to.
  static TestRecipes recipes;
  recipes.foods = {PoolTypes::Tomato, PoolTypes::Potato};
  EXPECT_TRUE(roster->NewRecipe().empty());  // no recipe manager: nothing to fetch
  const Seam<DayRecipes>::Override use{[]() -> DayRecipes* { return &recipes; }};
  EXPECT_EQ(roster->NewRecipe(), recipes.foods);
  EXPECT_EQ(roster->NewRecipe(), recipes.foods);  // asked again, not appended
  EXPECT_EQ(roster->recipe, recipes.foods);
}

TEST_F(HelperSystemTest, UpgradesReachEveryHelperAndDishHelpersTakeTheDishValueForTrays) {
  Helper* tray = MakeHelper("TrayHelper", {0, 0, 0});
  tray->trayHelper = true;
  Helper* dish = MakeHelper("DishHelper", {2, 0, 0});
  dish->dishHelper = true;
  // Both marks are set, so this also shows that the dish mark wins when the tray capacity is
  // chosen.
  dish->trayHelper = true;
  Helper* pot = MakeHelper("PotHelper", {4, 0, 0});  // not hired yet: its object is off
  auto* trolley = Object("Trolley")->AddComponent<TrolleyHelper>();
  pot->trolleyHelper = trolley;
  w.Frame(frame);
  ASSERT_EQ(Seam<HelperRoster>::Find(), static_cast<HelperRoster*>(roster));
  // In order, the values are 4 trays for helpers, 6 trays for dish helpers, 5 food boxes, 3 for
  // the trolley and a speed of 7. All differ, so a mix-up would show.
  Seam<HelperRoster>::Find()->UpgradeHelper(4, 6, 5, 3, 7);
  struct Case {
    Helper* h;
    int trays;
  } cases[] = {{tray, 4}, {dish, 6}, {pot, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h->gameObject().name());
    EXPECT_EQ(*c.h->stackManager->PoolBasedCapacities.Find(PoolTypes::Tray), c.trays);
    EXPECT_EQ(*c.h->stackManager->PoolBasedCapacities.Find(PoolTypes::FoodBox), 5);
    EXPECT_FLOAT_EQ(c.h->helperSpeed, 7.0f);
  }
  EXPECT_EQ(trolley->capacity, 3);
  // A helper's own walk takes the new speed at its next trip.
  tray->collectPos = Object("Spot", {0, 0, 8});
  tray->gameObject().SetActive(true);
  // A helper sets off one second after its object comes on, and only then does its agent get the
  // speed.
  Run(1.1f);
  EXPECT_FLOAT_EQ(tray->helperAgent->speed, 7.0f);
}

TEST_F(HelperSystemTest, TheLastRosterCreatedIsTheOne) {
  HelperSystem* second = Object("Second")->AddComponent<HelperSystem>();
  // The fixture's own roster still exists; the newer one has merely taken its place in the static
  // instance.
  EXPECT_EQ(HelperSystem::instance.get(), second);
}

}  // namespace
}  // namespace bistro::testing
