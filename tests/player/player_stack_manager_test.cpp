/*
 * Checks the two piles a player carries, the back stack and the front stack of dishes: their
 * capacities, slot spacing, full markers, removals and carrying pose. The kind last set with
 * SetPoolType decides the back capacity and the spacing, while the front capacity comes from the
 * food entry whatever the kind. Tests fill the piles through Tray and Dish, which set the kind
 * before adding, then let time run, because slides and markers finish only after a delay. Here
 * three trays fill the back and four dishes fill the front.
 */
#include "player/player_stack_manager.h"

#include <gtest/gtest.h>

#include "stacks/stack_fixture.h"

namespace bistro {
namespace {

using testing::At;
using testing::StackFixture;

struct PlayerStackTest : StackFixture {
  PlayerStackManager* p = nullptr;
  GameObject* marker = nullptr;
  GameObject* frontMarker = nullptr;
  Animator* anim = nullptr;

  void SetUp() override {
    StackFixture::SetUp();
    p = Player({2, 0, 0});
    anim = PlayerController::Instance()->PlayerAnimator();
    p->baseCount = 1;
    p->baseDivider = 1;
    p->PoolBasedSpaces.Set(PoolTypes::Tray, {0, 0.2f, 0});
    p->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    p->PoolBasedCapacities.Set(PoolTypes::Tray, 3);
    p->PoolBasedCapacities.Set(PoolTypes::FoodBox, 4);
    // The markers ride on the player, as in the scenes: placed by world
    // position, they stand over the top however far the player is from the
    // origin.
    marker = w.scene.CreateObject("Max", &p->gameObject());
    frontMarker = w.scene.CreateObject("FrontMax", &p->gameObject());
    marker->SetActive(false);
    frontMarker->SetActive(false);
    p->maxObject = marker;
    p->frontMaxObject = frontMarker;
    p->maxObjectOffset = {0, 1, 0};
    p->frontMaxObjectOffset = {0, 0.5f, 0};
  }

  // The kind is set first so that the tray's capacity of 3 and spacing of 0.2 hold for the object
  // being added.
  GameObject* Tray() {
    p->SetPoolType(PoolTypes::Tray);
    return p->AddStack("Tray", {}, 1, true, false);
  }
  // The plate must be on the front stack before it is given its food. It is returned so that a
  // test can later take that very dish out of the pile.
  GameObject* Dish(PoolTypes t) {
    p->SetPoolType(PoolTypes::FoodBox);
    GameObject* plate = p->AddFrontStack("PlateReady", {}, true);
    p->GiveNewFrontTypeToReadyFood(t, 0, true);
    return plate;
  }
};

TEST_F(PlayerStackTest, CapacityFollowsTheKindAndOneFoodCapacityServesBoth) {
  p->SetPoolType(PoolTypes::Tray);
  EXPECT_EQ(p->stackCapacity, 3);
  // Even with trays as the current kind, the front capacity is the food box's 4, not the tray's 3.
  EXPECT_EQ(p->frontStackCapacity, 4);
  EXPECT_FLOAT_EQ(p->YSpace, 0.2f);
  p->SetPoolType(PoolTypes::FoodBox);
  EXPECT_EQ(p->stackCapacity, 4);
  EXPECT_EQ(p->frontStackCapacity, 4);
  EXPECT_FLOAT_EQ(p->YSpace, 0.3f);
}

TEST_F(PlayerStackTest, FoodUpgradeWhileCarryingTrays) {
  Tray();
  // The first number is the tray capacity and the second the food capacity: trays go from 3 to 5
  // and food from 4 to 8.
  p->UpgradeCapacity(5, 8);
  EXPECT_EQ(p->frontStackCapacity, 8) << "at once";
  EXPECT_EQ(p->stackCapacity, 5) << "re-read for trays";
  EXPECT_EQ(p->PoolBasedCapacities.Find(PoolTypes::FoodBox) ? *p->PoolBasedCapacities.Find(PoolTypes::FoodBox) : 0, 8);
}

TEST_F(PlayerStackTest, UpgradeBeforeCarryingAnythingOnlySetsTheFrontCapacity) {
  // 2 is neither a configured capacity nor an upgrade value, so any re-reading of the back
  // capacity would show.
  p->stackCapacity = 2;
  p->UpgradeCapacity(5, 8);
  EXPECT_EQ(p->frontStackCapacity, 8);
  EXPECT_EQ(p->stackCapacity, 2);
}

TEST_F(PlayerStackTest, KindOutlivesAnEmptyStackAndMixedLoadsUseTheLastKind) {
  Tray();
  Tray();
  p->SetPoolType(PoolTypes::FoodBox);
  p->AddStack("FoodBox", {}, 1, true, false);
  EXPECT_EQ(p->count(), 3) << "nothing takes the trays off first";
  EXPECT_EQ(p->stackCapacity, 4);
  while (p->RemoveStack()) {}
  EXPECT_EQ(p->collectedType, PoolTypes::FoodBox);
}

TEST_F(PlayerStackTest, FullBackStackShowsItsMarkerAfterADelay) {
  Tray();
  Tray();
  GameObject* third = Tray();
  // Together the two runs place the delay between 0.28 s and 0.32 s after the tray that fills the
  // stack.
  Run(0.28f);
  EXPECT_FALSE(marker->activeSelf());
  Run(0.04f);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(Near(marker->position(), third->position() + Vec3{0, 1, 0}));
  p->RemoveStack();
  EXPECT_FALSE(marker->activeSelf()) << "any removal hides it at once";
}

TEST_F(PlayerStackTest, DelayedMarkerStillShowsAfterARemovalAboveTheNewTop) {
  Tray();
  GameObject* second = Tray();
  Tray();
  Run(0.1f);
  p->RemoveStack();
  // The marker was scheduled by the third tray and comes up 0.34 s later with only two of three
  // trays left. It takes the top at the moment it appears, hence the second tray, and does not ask
  // again whether the stack is full.
  Run(0.24f);
  EXPECT_TRUE(marker->activeSelf()) << "the delayed call is not cancelled";
  EXPECT_TRUE(Near(marker->position(), second->position() + Vec3{0, 1, 0}));
}

TEST_F(PlayerStackTest, DelayedMarkerStaysHiddenOnceTheStackIsEmpty) {
  Tray();
  Tray();
  Tray();
  Run(0.1f);
  while (p->RemoveStack()) {}
  // 0.4 s in all is past the delay, so the pending call did run its time and found no top to stand
  // over.
  Run(0.3f);
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerStackTest, UpgradeHidesTheBackMarker) {
  Tray();
  Tray();
  Tray();
  Run(0.32f);
  ASSERT_TRUE(marker->activeSelf());
  // With room for 6, three trays no longer fill the stack.
  p->UpgradeCapacity(6, 4);
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(PlayerStackTest, FrontStackSlotsFromItsTransformAndCarries) {
  // Raised well off the origin, so that a front slot measured from stackStart would land at y = 3
  // instead of 0.
  p->stackStart = {0, 3, 0};
  GameObject* first = Dish(PoolTypes::Pizza);
  EXPECT_TRUE(anim->GetBool("is_carry"));
  EXPECT_EQ(first->parent(), p->frontStackTransform.get());
  Dish(PoolTypes::Pizza);
  Run(0.3f);
  EXPECT_TRUE(Near(first->localPosition(), {0, 0, 0})) << "measured from the origin, not stackStart";
  EXPECT_TRUE(Near(p->frontStacks[1]->localPosition(), {0, 0.3f, 0}));
  EXPECT_EQ(p->count(), 0) << "the back stack is untouched";
}

TEST_F(PlayerStackTest, FullFrontStackShowsItsMarkerAfterADelay) {
  for (int i = 0; i < 4; ++i) Dish(PoolTypes::Pizza);
  EXPECT_FALSE(p->hasFrontCapacity());
  Run(0.32f);
  EXPECT_TRUE(frontMarker->activeSelf());
  EXPECT_TRUE(Near(frontMarker->position(), p->frontTop()->position() + Vec3{0, 0.5f, 0}));
  GameObject* plate = p->RemoveFrontStack();
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(frontMarker->activeSelf());
  EXPECT_TRUE(anim->GetBool("is_carry")) << "RemoveFrontStack leaves it to the caller";
}

TEST_F(PlayerStackTest, TakingTheMiddleDishSlidesTheTopAndTheLastClearsCarrying) {
  GameObject* a = Dish(PoolTypes::Pizza);
  GameObject* b = Dish(PoolTypes::Taco);
  GameObject* c = Dish(PoolTypes::Nachos);
  Run(0.3f);
  // Taking b from slot 1 moves c from slot 2 at 2 * 0.3 = 0.6 down to 0.3. After 0.14 s it is
  // still between the two, and after 0.3 s it has arrived.
  EXPECT_EQ(p->FindLastFrontRemoveStack(b), b);
  EXPECT_TRUE(anim->GetBool("is_carry"));
  Run(0.14f);
  EXPECT_GT(c->localPosition().y, 0.3f);
  EXPECT_LT(c->localPosition().y, 0.6f);
  Run(0.16f);
  EXPECT_TRUE(Near(c->localPosition().y, 0.3f));
  EXPECT_EQ(p->FindLastFrontRemoveStack(b), nullptr) << "already gone";
  p->FindLastFrontRemoveStack(a);
  // c is still held, so the pose may only end with the next removal, the one that empties the
  // front.
  EXPECT_TRUE(anim->GetBool("is_carry"));
  p->FindLastFrontRemoveStack(c);
  EXPECT_FALSE(anim->GetBool("is_carry"));
}

TEST_F(PlayerStackTest, TakingTheMiddleDishOfAFullFrontHidesItsMarker) {
  GameObject* dishes[4];
  for (GameObject*& d : dishes) d = Dish(PoolTypes::Pizza);
  Run(0.32f);
  ASSERT_TRUE(frontMarker->activeSelf());
  // Taken straight from the pool and never added to the front, so the search must fail and leave
  // the marker alone.
  GameObject* stranger = pool->Get("PlateReady");
  EXPECT_EQ(p->FindLastFrontRemoveStack(stranger), nullptr);
  EXPECT_TRUE(frontMarker->activeSelf()) << "nothing was removed";
  EXPECT_EQ(p->FindLastFrontRemoveStack(dishes[1]), dishes[1]);
  EXPECT_FALSE(frontMarker->activeSelf());
  // Longer than the marker's delay, so a marker scheduled again by the removal would have appeared
  // by now.
  Run(0.4f);
  EXPECT_FALSE(frontMarker->activeSelf()) << "no longer full";
}

TEST_F(PlayerStackTest, TakingABackObjectReordersFromTheOrigin) {
  // As in the front test, an offset start makes the origin visible: after the reorder a rests at y
  // = 0, not 1, and c at one spacing, 0.2.
  p->stackStart = {0, 1, 0};
  GameObject* a = Tray();
  GameObject* b = Tray();
  GameObject* c = Tray();
  Run(0.32f);
  ASSERT_TRUE(marker->activeSelf());
  EXPECT_EQ(p->FindLastRemoveStack(b), b);
  EXPECT_FALSE(marker->activeSelf());
  Run(0.3f);
  EXPECT_TRUE(Near(a->localPosition(), {0, 0, 0}));
  EXPECT_TRUE(Near(c->localPosition(), {0, 0.2f, 0}));

  // With a and c this makes three again, which brings the marker back for the failed removal below
  // to leave in place.
  Tray();
  Run(0.32f);
  ASSERT_TRUE(marker->activeSelf());
  EXPECT_EQ(p->FindLastRemoveStack(b), nullptr);
  EXPECT_TRUE(marker->activeSelf()) << "nothing was removed";
}

TEST_F(PlayerStackTest, ReorderFrontStacksPutsPlatesBackInTheirSlots) {
  Dish(PoolTypes::Pizza);
  Dish(PoolTypes::Pizza);
  Run(0.3f);
  for (auto& o : p->frontStacks) o->SetLocalPosition({4, 4, 4});
  p->ReorderFrontStacks();
  // No time runs after the call, so the reorder has to place the plates at once and not slide
  // them.
  EXPECT_TRUE(Near(p->frontStacks[0]->localPosition(), {0, 0, 0}));
  EXPECT_TRUE(Near(p->frontStacks[1]->localPosition(), {0, 0.3f, 0}));
}

TEST_F(PlayerStackTest, TacoInFrontShowsItsFilledVariantFromTheEndOfTheFrame) {
  GameObject* taco = Dish(PoolTypes::Taco);
  EXPECT_TRUE(Shown(At(taco, {6, 0}))) << "not yet: the step waits for the end of the frame";
  w.Frame(kStep);
  EXPECT_FALSE(Shown(At(taco, {6, 0})));
  EXPECT_TRUE(Shown(At(taco, {6, 1})));
  GameObject* burger = Dish(PoolTypes::Hamburger);
  w.Frame(kStep);
  EXPECT_TRUE(Shown(At(burger, {4, 0, 1})));
}

}  // namespace
}  // namespace bistro
