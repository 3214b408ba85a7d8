/*
 * Exercises a carry stack whose spacing and capacity follow the kind of object it holds.
 * SetPoolType copies both values from per-kind tables into the stack, AddStack then fills it, and
 * removal, from the top or by object, closes the gap and forgets the kind once nothing is left.
 * The tests read positions after running frames, because objects hop and slide into their slots
 * over time.
 */
#include "stacks/helper_stack.h"

#include <gtest/gtest.h>

#include "stacks/stack_fixture.h"

namespace bistro {
namespace {

using testing::StackFixture;

struct HelperStackTest : StackFixture {
  HelperStack* h = nullptr;
  void SetUp() override {
    // The base must run first: it boots the world and the pool that the helper and each AddStack
    // below rely on.
    StackFixture::SetUp();
    h = Stack<HelperStack>("Helper");
    h->PoolBasedSpaces.Set(PoolTypes::Tray, {0, 0.2f, 0});
    h->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.4f, 0});
    h->PoolBasedCapacities.Set(PoolTypes::Tray, 3);
    h->PoolBasedCapacities.Set(PoolTypes::FoodBox, 4);
    // One object per layer makes a single upright pile, so object n rests n times the kind's Y
    // spacing above the start: the third tray is at 2 * 0.2 = 0.4.
    h->baseCount = 1;
    h->baseDivider = 1;
  }
};

TEST_F(HelperStackTest, TakingTheMiddleOfThreeSlidesTheTopDown) {
  h->SetPoolType(PoolTypes::Tray);
  GameObject* a = h->AddStack("Tray", {}, 1, false, false);
  GameObject* b = h->AddStack("Tray", {}, 1, false, false);
  GameObject* c = h->AddStack("Tray", {}, 1, false, false);
  Run(0.3f);  // the forced hops are over
  ASSERT_TRUE(Near(c->localPosition().y, 0.4f));

  EXPECT_EQ(h->FindLastRemoveStack(b), b);
  ASSERT_EQ(h->count(), 2);
  EXPECT_EQ(h->stacks[0].get(), a);
  EXPECT_EQ(h->stacks[1].get(), c);
  EXPECT_EQ(h->collectedType, PoolTypes::Tray);
  // Eight frames of 0.02 s catch the top tray between its old slot at 0.4 and its new one at 0.2.
  // The second run brings the total to 0.32 s, by which time the slide has ended.
  Run(0.16f);
  float mid = c->localPosition().y;
  EXPECT_LT(mid, 0.4f);
  EXPECT_GT(mid, 0.2f);
  Run(0.16f);
  EXPECT_TRUE(Near(c->localPosition().y, 0.2f));
  EXPECT_TRUE(Near(a->localPosition().y, 0.0f));
}

TEST_F(HelperStackTest, TakingWhatIsNotThereChangesNothing) {
  h->SetPoolType(PoolTypes::Tray);
  h->AddStack("Tray", {}, 1, false, false);
  GameObject* stranger = Object("Stranger");
  EXPECT_EQ(h->FindLastRemoveStack(stranger), nullptr);
  EXPECT_EQ(h->FindLastRemoveStack(nullptr), nullptr);
  EXPECT_EQ(h->count(), 1);
  EXPECT_EQ(h->collectedType, PoolTypes::Tray);
}

TEST_F(HelperStackTest, EmptyingForgetsTheKind) {
  h->SetPoolType(PoolTypes::FoodBox);
  GameObject* a = h->AddStack("FoodBox", {}, 1, false, false);
  GameObject* b = h->AddStack("FoodBox", {}, 1, false, false);
  // This takes b from the top. One box remains, so the kind must survive; it is dropped only when
  // a leaves too.
  h->RemoveStack();
  EXPECT_EQ(h->collectedType, PoolTypes::FoodBox);
  EXPECT_EQ(h->FindLastRemoveStack(a), a);
  EXPECT_EQ(h->collectedType, PoolTypes::None);
  (void)b;
}

TEST_F(HelperStackTest, KindSetsSpacingAndCapacity) {
  h->SetPoolType(PoolTypes::FoodBox);
  EXPECT_FLOAT_EQ(h->YSpace, 0.4f);
  EXPECT_EQ(h->stackCapacity, 4);
  for (int i = 0; i < 4; ++i) h->AddStack("FoodBox", {}, 1, false, false);
  EXPECT_FALSE(h->hasCapacity());
  EXPECT_TRUE(h->hasStack());
}

TEST_F(HelperStackTest, UpgradeTakesEffectAtTheNextKindChange) {
  h->SetPoolType(PoolTypes::Tray);
  h->AddStack("Tray", {}, 1, false, false);
  // The first number is for trays and the second for food boxes. Neither reaches stackCapacity
  // until SetPoolType runs again, and setting the same kind a second time is enough.
  h->UpgradeCapacity(7, 9);
  EXPECT_EQ(h->stackCapacity, 3) << "the capacity in use stays";
  h->SetPoolType(PoolTypes::Tray);
  EXPECT_EQ(h->stackCapacity, 7);
  h->SetPoolType(PoolTypes::FoodBox);
  EXPECT_EQ(h->stackCapacity, 9);
}

TEST_F(HelperStackTest, KindWithoutAnEntryIsLoggedAndKeepsTheValues) {
  h->SetPoolType(PoolTypes::Tray);
  // Pizza is in neither table, so the tray's capacity of 3 and spacing of 0.2 stay in force.
  h->SetPoolType(PoolTypes::Pizza);
  EXPECT_EQ(h->stackCapacity, 3);
  EXPECT_FLOAT_EQ(h->YSpace, 0.2f);
  EXPECT_TRUE(w.log.Contains("no capacity for Pizza"));
}

TEST_F(HelperStackTest, OpponentFrontStackStartsAtTheOriginAndCarries) {
  auto* anim = Object("Model")->AddComponent<Animator>();
  h->carrierAnimator = anim;
  // A start two units up makes the difference visible: a front plate that honoured it would rest
  // at y = 2 instead of the origin.
  h->stackStart = {0, 2, 0};
  int raised = 0;
  CallbackConnection c = h->OnStackAdded.Add([&] { ++raised; });
  GameObject* plate = h->AddFrontStackPvP("PlateReady", {}, false);
  h->GiveNewFrontTypeToReadyFoodPvP(PoolTypes::Taco, 0, false);
  EXPECT_TRUE(Near(plate->localPosition(), {0, 0, 0}));
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(anim->GetBool("is_carry"));
  EXPECT_EQ(plate->GetComponent<PlateElementStackManager>()->plateType, PoolTypes::Taco);
  EXPECT_TRUE(Shown(plate->child(6)));
  // Unlike GiveNewTypeToReadyFood, which swaps the taco to its filled child 1, the front setter
  // leaves the plain child 0 showing.
  EXPECT_TRUE(Shown(plate->child(6)->child(0))) << "no filled variant";
}

TEST_F(HelperStackTest, AdditionsAlwaysHop) {
  GameObject* t = h->AddStack("Tray", {5, 0, 0}, 1, false, false);
  EXPECT_TRUE(Near(t->position(), {5, 0, 0})) << "asked for no animation, still jumps";
  Run(0.3f);
  EXPECT_TRUE(Near(t->localPosition(), {0, 0, 0}));
}

}  // namespace
}  // namespace bistro
