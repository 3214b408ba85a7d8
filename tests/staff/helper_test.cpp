/*
 * Follows single helpers through their working rounds, from the delayed start to collecting,
 * dropping and starting over. A helper walks to collectPos, waits there until its stack is full,
 * walks to dropPos and waits until it is empty; is_Collect, is_Drop and is_Trash tell the leg, and
 * progressing is set while it waits at a point. Food helpers work through a recipe list, pot
 * helpers poll for a ready pot, and cooks step aside from a fire. Some tests set these flags by
 * hand to begin in the middle of a round.
 */
#include "staff/helper.h"

#include <gtest/gtest.h>

#include "stacks/tray_stack_manager.h"
#include "stacks/tray_take_stack_manager.h"
#include "staff/staff_fixture.h"

namespace bistro::testing {
namespace {

struct HelperTest : StaffFixture {
  TrayStackManager* pile = nullptr;
  TrayTakeStackManager* line = nullptr;

  // Must run before TrayCarrierAt, which takes the helper's two destinations from the pile and the
  // line made here.
  void TrayStations(int trays) {
    pile = Station<TrayStackManager>("TrayPile", {0, 0, -6}, true);
    pile->maximumTray = trays;
    pile->producePeriod = 0.5f;
    pile->YSpace = 0.1f;
    pile->col = pile->gameObject().GetComponent<BoxCollider>();
    line = Station<TrayTakeStackManager>("TrayLine", {-8, 0, -6}, true);
    line->takePeriod = 0.1f;
    line->YSpace = 0.1f;
    line->col = line->gameObject().GetComponent<BoxCollider>();
  }
  Helper* TrayCarrierAt(Vec3 at, int capacity) {
    Helper* h = MakeHelper("TrayHelper", at, capacity);
    h->trayHelper = true;
    h->collectPos = &pile->gameObject();
    h->dropPos = &line->gameObject();
    return h;
  }
};

TEST_F(HelperTest, StartsWorkingASecondAfterItsObjectComesOn) {
  TrayStations(5);
  Helper* h = TrayCarrierAt({4, 0, 0}, 3);
  h->gameObject().SetActive(true);
  // The start lies between 0.9 s and 1.1 s. Until then the agent is off, so the helper cannot
  // walk.
  Run(0.9f);
  EXPECT_FALSE(h->helperAgent->enabled());
  EXPECT_FALSE(h->is_Collect);
  Run(0.2f);
  EXPECT_TRUE(h->helperAgent->enabled());
  EXPECT_TRUE(h->is_Collect);
  EXPECT_FLOAT_EQ(h->helperAgent->speed, 4.0f);
  EXPECT_FLOAT_EQ(h->helperAnimator->GetFloat("speed"), 0.5f);
}

TEST_F(HelperTest, OnlyATrayMarkedHelperSetsOffByItself) {
  TrayStations(5);
  // It has a destination but no trayHelper mark. The agent still comes on after the first second,
  // and the helper stays where it is for the three seconds that follow.
  Helper* h = MakeHelper("DishHelper", {4, 0, 0});
  h->collectPos = &pile->gameObject();
  h->gameObject().SetActive(true);
  Run(4);
  EXPECT_TRUE(h->helperAgent->enabled());
  EXPECT_FALSE(h->is_Collect);
  EXPECT_LT(Flat(h->gameObject().position(), {4, 0, 0}), 0.05f);
}

TEST_F(HelperTest, TrayCarrierFillsAtThePileEmptiesAtTheLineAndGoesBack) {
  TrayStations(5);
  Helper* h = TrayCarrierAt({4, 0, 0}, 3);
  h->gameObject().SetActive(true);
  // Walking, waiting until full, walking, waiting until empty.
  bool sawFull = false;
  // An empty helper that is collecting is also how the first trip begins, so sawFull is needed to
  // tell the way back from the way out. The 800 frames only bound the loop if the round never
  // ends.
  for (int i = 0; i < 800 && !(sawFull && h->is_Collect && !h->stackManager->hasStack()); ++i) {
    w.Frame(frame);
    if (h->stackManager->count() == 3) sawFull = true;
  }
  ASSERT_TRUE(sawFull);
  EXPECT_TRUE(h->is_Collect);
  EXPECT_FALSE(h->progressing);
  EXPECT_EQ(h->stackManager->count(), 0);
  EXPECT_EQ(line->count(), 3);
  // The loop ends as soon as the helper turns back, so it is still standing at the line.
  EXPECT_LT(Flat(h->gameObject().position(), line->gameObject().position()), 0.5f);
}

TEST_F(HelperTest, TrayCarrierWaitsAtAPileHoldingLessThanItCarries) {
  // The pile holds one tray and the helper wants three. The pile refills only when a carrier
  // leaves its zone, and the helper leaves only when full, so it stays there with one tray.
  TrayStations(1);
  Helper* h = TrayCarrierAt({4, 0, -6}, 3);
  h->gameObject().SetActive(true);
  Run(8);
  EXPECT_EQ(h->stackManager->count(), 1);
  EXPECT_TRUE(h->is_Collect);
  EXPECT_TRUE(h->progressing);
  EXPECT_EQ(line->count(), 0);
  EXPECT_LT(Flat(h->gameObject().position(), pile->gameObject().position()), 0.5f);
}

// Two tray carriers on one route, their points this far apart in each
// station's zone (0: the same point).
struct TwoTrayCarriersTest : HelperTest, ::testing::WithParamInterface<float> {};

TEST_P(TwoTrayCarriersTest, BothArriveAndDeliverThoughTheyCannotStandOnOneSpot) {
  TrayStations(6);
  Helper* a = TrayCarrierAt({4, 0, 0}, 3);
  Helper* b = TrayCarrierAt({4, 0, -3}, 3);
  // For a distance of 1.2 the two points lie 0.6 to either side of the station's centre; for 0
  // they fall together.
  const Vec3 half{0, 0, GetParam() / 2};
  a->collectPos = Object("PileA", pile->gameObject().position() + half);
  b->collectPos = Object("PileB", pile->gameObject().position() - half);
  a->dropPos = Object("LineA", line->gameObject().position() + half);
  b->dropPos = Object("LineB", line->gameObject().position() - half);
  a->gameObject().SetActive(true);
  b->gameObject().SetActive(true);
  // A round is done when a carrier that was full is on its way back, empty.
  struct Round {
    bool full = false, done = false;
    void Watch(const Helper& h) {
      // full stays set once the carrier has held three trays, so an empty stack on the first trip
      // does not count as a finished round.
      full = full || h.stackManager->count() == 3;
      done = done || (full && h.is_Collect && !h.stackManager->hasStack());
    }
  } ra, rb;
  for (int i = 0; i < 1500 && !(ra.done && rb.done); ++i) {
    w.Frame(frame);
    ra.Watch(*a);
    rb.Watch(*b);
  }
  EXPECT_TRUE(ra.done) << "trays on the line: " << line->count();
  EXPECT_TRUE(rb.done) << "trays on the line: " << line->count();
  // Two loads of three make six. A carrier that finishes early may deliver again while the other
  // is still on its round, so more than six is allowed.
  EXPECT_GE(line->count(), 6);
}

INSTANTIATE_TEST_SUITE_P(Points, TwoTrayCarriersTest, ::testing::Values(0.0f, 1.2f));

TEST_F(HelperTest, SwitchedOffItStopsAndStartsOverWhenBackOn) {
  TrayStations(5);
  Helper* h = TrayCarrierAt({12, 0, 0}, 3);
  h->gameObject().SetActive(true);
  // Half a second past the start, the helper is already under way when it is switched off.
  Run(1.5f);
  h->gameObject().SetActive(false);
  // The flag is cleared by hand, so that only a new start can set it again. It must still be false
  // 0.5 s after switching on and true at 1.1 s, which is the full first-second delay once more.
  h->is_Collect = false;
  h->gameObject().SetActive(true);
  Run(0.5f);
  EXPECT_FALSE(h->is_Collect);  // nothing left running from before
  Run(0.6f);
  EXPECT_TRUE(h->is_Collect);
}

struct FoodHelperTest : StaffFixture {
  TestRecipes recipes;
  // The lambda captures nothing, so it reaches this test's recipes through the static current.
  // SetUp points current at them and TearDown clears it, so it never refers to a fixture that is
  // gone.
  const Seam<DayRecipes>::Override useRecipes{[]() -> DayRecipes* { return current; }};
  static inline TestRecipes* current = nullptr;
  FoodStackManager* potato = nullptr;
  FoodStackManager* meat = nullptr;
  FoodStackManager* tomato = nullptr;

  void SetUp() override {
    StaffFixture::SetUp();
    current = &recipes;
    recipes.foods = {PoolTypes::Potato, PoolTypes::Meat, PoolTypes::Tomato};
    potato = Crate("Potatoes", PoolTypes::Potato, {6, 0, 6});
    meat = Crate("Meat", PoolTypes::Meat, {10, 0, 6});
    tomato = Crate("Tomatoes", PoolTypes::Tomato, {14, 0, 6});
  }
  void TearDown() override { current = nullptr; }
};

TEST_F(FoodHelperTest, FetchesTheRecipeInOrderThenLoadsItAgain) {
  Helper* h = MakeHelper("FoodHelper", {0, 0, 0});
  h->foodHelper = true;
  h->LoadRecipe();
  const GameObject* expected[] = {&potato->gameObject(), &meat->gameObject(), &tomato->gameObject(),
                                  &potato->gameObject(), &meat->gameObject()};
  // The recipe has three kinds and the loop asks five times. The fourth call finds the list used
  // up, loads the recipe again and starts over with potatoes.
  for (const GameObject* crate : expected) {
    h->FoodHelperNewPos();
    EXPECT_EQ(h->collectPos.get(), crate);
  }
  // The counter runs on over the longer list instead of returning to 0: five destinations were
  // given out of the six entries.
  EXPECT_EQ(h->neededFoodsCount, 5);
  // The recipe's kinds went onto the list a second time.
  EXPECT_EQ(h->neededFoods.size(), 6u);
  EXPECT_TRUE(h->WantsFood(PoolTypes::Tomato));
  EXPECT_FALSE(h->WantsFood(PoolTypes::Orange));
}

TEST_F(FoodHelperTest, GetRecipeSendsItToTheFirstCrateWithThePotForDrop) {
  TestPot* closed = Pot("Closed", {-6, 0, 6});
  // The closed pot comes first in the list, so the drop point below shows that it is passed over.
  closed->SetEnabled(false);
  TestPot* open = Pot("Open", {-10, 0, 6});
  Helper* h = MakeHelper("FoodHelper", {0, 0, 0});
  h->foodHelper = true;
  h->gameObject().SetActive(true);
  // The helper must be past its first-second start before it gets the recipe.
  Run(1.1f);
  h->GetRecipe();
  Run(1.05f);
  EXPECT_EQ(h->collectPos.get(), &potato->gameObject());
  EXPECT_EQ(h->activePot.get(), &open->gameObject());
  EXPECT_EQ(h->dropPos.get(), open->point.get());
  EXPECT_TRUE(h->is_Collect);
  // It takes potatoes only, up to its four, then heads for the pot.
  Run(6);
  EXPECT_TRUE(h->is_Drop);
  EXPECT_EQ(h->stackManager->count(), 4);
  // The stack's kind is the pool's FoodBox, not the ingredient inside.
  EXPECT_EQ(h->stackManager->collectedType, PoolTypes::FoodBox);
}

TEST_F(FoodHelperTest, AtAPotWhoseFoodIsReadyItThrowsABoxAwayEachFrame) {
  TestPot* pot = Pot("Pot", {-6, 0, 6});
  Helper* h = MakeHelper("FoodHelper", {-6, 0, 7.5f});
  h->foodHelper = true;
  h->gameObject().SetActive(true);
  Run(1.1f);
  // Boxes are put straight onto the stack, and the flags below place the helper at the pot as if
  // it had walked there with them.
  for (int i = 0; i < 3; ++i) {
    h->stackManager->SetPoolType(PoolTypes::FoodBox);
    h->stackManager->AddStack("FoodBox", h->gameObject().position(), 1, false, false);
  }
  // Loading the recipe gives the helper a list to go on with, so that potatoes come next once its
  // hands are empty.
  h->LoadRecipe();
  h->activePot = &pot->gameObject();
  h->is_Drop = true;
  h->progressing = true;
  w.Frame(frame);
  EXPECT_EQ(h->stackManager->count(), 3);  // not ready yet: it waits for the pot
  pot->ready = true;
  w.Frame(frame);
  EXPECT_EQ(h->stackManager->count(), 2);
  w.Frame(frame);
  w.Frame(frame);
  EXPECT_EQ(h->stackManager->count(), 0);
  // The third box leaves on the frame before; this one lets the helper notice the empty stack and
  // choose its next destination.
  w.Frame(frame);
  // Empty: off to the next ingredient.
  EXPECT_FALSE(h->is_Drop);
  EXPECT_TRUE(h->is_Collect);
  EXPECT_EQ(h->collectPos.get(), &potato->gameObject());
}

TEST_F(FoodHelperTest, AFoodOutsideItsRecipeGoesToTheTrash) {
  Helper* h = MakeHelper("FoodHelper", {0, 0, 0}, 3, 1);
  h->foodHelper = true;
  h->trashPos = Object("TrashPoint", {0, 0, -8});
  h->gameObject().SetActive(true);
  Run(1.1f);
  h->neededFoods = {PoolTypes::Orange};
  // A count of 1 means the first entry has been given out, so the helper is fetching the orange,
  // which the recipe of potatoes does not contain.
  h->neededFoodsCount = 1;
  h->recipe = {PoolTypes::Potato};
  h->stackManager->SetPoolType(PoolTypes::FoodBox);
  h->stackManager->AddStack("FoodBox", {}, 1, false, false);
  h->is_Collect = true;
  // The flags stand for a helper waiting at a crate, and its one box completes the load, so the
  // next frame has to choose between pot and trash.
  h->progressing = true;
  w.Frame(frame);
  EXPECT_TRUE(h->is_Trash);
  EXPECT_FALSE(h->is_Drop);
}

TEST_F(HelperTest, PotHelperPollsForAReadyPotEveryTwoSeconds) {
  TestPot* pot = Pot("Pot", {-6, 0, 6});
  Helper* h = MakeHelper("PotHelper", {0, 0, 0});
  h->potHelper = true;
  // The tray mark is what makes a helper set off by itself; the pot mark makes it look for a ready
  // pot.
  h->trayHelper = true;
  h->gameObject().SetActive(true);
  Run(1.1f);
  EXPECT_TRUE(h->is_Collect);
  EXPECT_EQ(h->collectPos.get(), nullptr);
  pot->ready = true;
  // The first look comes at about 1 s and finds nothing, so the next is due at about 3 s. The
  // checks at 2.1 s and 3.1 s lie on either side of it.
  Run(1.0f);
  EXPECT_EQ(h->collectPos.get(), nullptr);  // still in its two-second wait
  Run(1.0f);
  EXPECT_EQ(h->collectPos.get(), pot->point.get());
  // Having the point is not enough: the agent must also have been given the way there.
  EXPECT_GT(h->helperAgent->remainingDistance(), 1.0f);
}

TEST_F(HelperTest, StepsAsideFromAFireAndBack) {
  Helper* h = MakeHelper("CookHelper", {2, 0, 3});
  h->cookHelper = true;
  h->gameObject().SetActive(true);
  Run(1.1f);
  h->OnFireStarted();
  EXPECT_TRUE(h->helperAnimator->GetBool("Fire"));
  EXPECT_TRUE(h->helperAnimator->GetTrigger("FireTrigger"));
  Run(0.2f);
  // The step goes from x = 2 to x = 0.6. At 0.2 s the helper is still on its way, and at 0.45 s it
  // has arrived with z unchanged.
  EXPECT_GT(h->gameObject().localPosition().x, 0.6f);
  Run(0.25f);
  EXPECT_NEAR(h->gameObject().localPosition().x, 0.6f, 1e-4f);
  EXPECT_NEAR(h->gameObject().localPosition().z, 3.0f, 1e-4f);
  // The way back ends at the x the helper started from, so a fire leaves no lasting shift.
  h->OnFireEnded();
  Run(0.45f);
  EXPECT_FALSE(h->helperAnimator->GetBool("Fire"));
  EXPECT_NEAR(h->gameObject().localPosition().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace bistro::testing
