/*
 * Drives a station's input stack. Boxes move from the player's stack one per take period, the
 * topmost accepted one first, until the input is full or nothing accepted is left; the versus
 * input fills itself without a player. The transfer is timed, so the tests load the player's
 * stack, put him in the zone and then run frames before they count.
 */
#include "kitchen/cook_station_take_sm.h"

#include <gtest/gtest.h>

#include "kitchen_fixture.h"

namespace bistro {
namespace {

using kitchen_testing::KitchenFixture;
using kitchen_testing::Shown;
using kitchen_testing::Station;

struct TakeTest : KitchenFixture {
  Station s;
  void SetUp() override {
    KitchenFixture::SetUp();
    MakePlayer();
    s = MakeStation<BroccoliCook>("ChopCut", {}, 1.0f, PoolTypes::Tomato, PoolTypes::Tomato);
  }
  static PoolTypes Food(GameObject* box) { return box->GetComponent<FoodElementStackManager>()->foodType; }
};

TEST_F(TakeTest, TakesAcceptedBoxesTopmostFirstEveryTakePeriod) {
  GiveToPlayer(PoolTypes::Tomato);
  GiveToPlayer(PoolTypes::Meat);
  GiveToPlayer(PoolTypes::Tomato);
  GiveToPlayer(PoolTypes::Meat);
  // Index 0 is the bottom, so this is the lower meat box. Once both tomatoes are gone it has moved
  // down from index 1 to index 0.
  GameObject* bottomMeat = carry->stacks[1].get();
  StandInInput(player->gameObject(), s);
  Run(0.05f);
  EXPECT_EQ(s.in->count(), 1) << "the first at once";
  EXPECT_EQ(carry->count(), 3);
  EXPECT_EQ(s.inputLabel->text, "1/8");
  Leave(player->gameObject());  // leaving does not end the transfer
  Run(0.2f);
  EXPECT_EQ(s.in->count(), 2);
  ASSERT_EQ(carry->count(), 2);
  EXPECT_EQ(carry->stacks[0].get(), bottomMeat) << "the meat boxes stay, closed up";
  EXPECT_EQ(Food(carry->stacks[1].get()), PoolTypes::Meat);
  EXPECT_EQ(Food(s.in->top()), PoolTypes::Tomato);
  EXPECT_TRUE(Shown(s.in->top()->child(2)));
  Run(1);
  EXPECT_EQ(s.in->count(), 2) << "nothing accepted is left";
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 2u);
}

TEST_F(TakeTest, StopsAtCapacityWithTheFullSignShown) {
  s.in->_maxCapacities = {3};
  // The fixture's station has already started with room for 8, so the new list takes effect
  // through this call.
  s.in->UpgradeStackCountStart();
  GiveToPlayer(PoolTypes::Tomato, 5);
  StandInInput(player->gameObject(), s);
  Run(1);
  EXPECT_EQ(s.in->count(), 3);
  EXPECT_EQ(carry->count(), 2);
  EXPECT_EQ(s.inputLabel->text, "3/3");
  EXPECT_TRUE(Shown(s.inputSign));
  // Re-entering with room again: a new transfer.
  s.cook->isHelperInside = true;  // keep the cook from using the boxes
  pool->SendBack(s.in->RemoveStack());
  s.in->CheckText();
  EXPECT_FALSE(Shown(s.inputSign));
  Leave(player->gameObject());
  Run(0.1f);
  StandInInput(player->gameObject(), s);
  Run(0.1f);
  EXPECT_EQ(s.in->count(), 3);
  EXPECT_EQ(carry->count(), 1);
}

TEST_F(TakeTest, RecipePredicateScansFromTheTopForAcceptedFoodBoxes) {
  GiveToPlayer(PoolTypes::Tomato);
  GiveToPlayer(PoolTypes::Tomato);
  GiveToPlayer(PoolTypes::Meat);
  // From the top: the meat at index 2 is not accepted, so the tomato at index 1 is found before
  // the one at index 0.
  EXPECT_EQ(s.in->RecipePredicate(carry->stacks), carry->stacks[1].get());
  carry->stacks[1]->SetTag("Untagged");
  EXPECT_EQ(s.in->RecipePredicate(carry->stacks), carry->stacks[0].get()) << "only food boxes count";
  // An empty list of types accepts nothing rather than everything.
  s.in->types = {};
  EXPECT_EQ(s.in->RecipePredicate(carry->stacks), nullptr);
}

TEST_F(TakeTest, EachDeliveredBoxEndsTheDeliveryStep) {
  auto* tutorial = Tutorial(CookStationTakeSM::kDeliveryTutorialStep);
  GiveToPlayer(PoolTypes::Tomato, 2);
  StandInInput(player->gameObject(), s);
  Run(0.5f);
  EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"End(true)", "End(true)"}))
      << "the stored step stays 4 until the tutorial moves on";
}

TEST_F(TakeTest, VersusInputFillsItselfToTenTimesItsCapacityAndTopsUp) {
  GameObject* o = Object("VersusInput", {30, 0, 0});
  auto* in = o->AddComponent<CookStationTakeSM>();
  in->isPvP = true;
  // Ten times this is the limit to which the input fills itself: 20 boxes.
  in->maxCapacity = 2;
  in->type = PoolTypes::Meat;
  in->baseCount = 1;
  w.Frame(kFrame);
  EXPECT_EQ(in->count(), 1) << "the first box at once";
  // Halfway between two boxes, so that a wait ending a frame late (0.2 s is
  // not a whole number of frames) does not change the count.
  Run(1.1f);
  // Boxes follow the first at 0.2, 0.4, 0.6, 0.8 and 1.0 s, which makes 1 + 5 = 6.
  EXPECT_EQ(in->count(), 6) << "one every 0.2 s";
  Run(4);
  EXPECT_EQ(in->count(), 20);
  EXPECT_EQ(Food(in->top()), PoolTypes::Meat);
  EXPECT_EQ(in->maxCapacity, 2) << "the versus input keeps its authored capacity";
  pool->SendBack(in->RemoveStack());
  // Slightly longer than one poll, so a poll falls within it wherever the input is in its cycle.
  Run(0.45f);
  EXPECT_EQ(in->count(), 20) << "topped up at the next 0.4 s poll";
  Run(2);
  EXPECT_EQ(in->count(), 20);
  in->SetEnabled(false);
  pool->SendBack(in->RemoveStack());
  // Long enough for two polls, so a fill still running would have replaced the box.
  Run(1);
  EXPECT_EQ(in->count(), 19) << "disabled, it stops";
  in->SetEnabled(true);
  // Shorter than a poll: the box has to come from the new start, which delivers its first one at
  // once.
  Run(0.1f);
  EXPECT_EQ(in->count(), 20) << "enabled again, it starts over";
}

}  // namespace
}  // namespace bistro
