/*
 * Covers the base stack: the arithmetic that turns an index into a slot, and the life of an object
 * that is added, hops into its slot, gets a food type and leaves again. An object belongs to the
 * stack as soon as AddStack returns, while its position catches up over the following frames. The
 * type setters act on whatever is on top, so the tests call them straight after the matching
 * AddStack. Removal only drops the object from the list, while sending back also returns it to the
 * pool.
 */
#include "stacks/stack_manager.h"

#include <gtest/gtest.h>

#include "stacks/stack_fixture.h"

namespace bistro {
namespace {

using testing::At;
using testing::StackFixture;

// One grid shape and index with the offset they must give. A zero in baseCount or baseDivider is
// valid input and turns off layers or rows.
struct SlotCase {
  int baseCount, baseDivider, index;
  Vec3 expected;
};

// The layer is index / baseCount and the remainder is split by baseDivider into row and column.
// Index 13 with 12 and 2 gives layer 1, remainder 1, row 0, column 1, hence {-0.6, 0.15, 0}.
TEST(SlotLayout, GridByLayerRowAndColumn) {
  const SlotCase cases[] = {
      {12, 2, 0, {0, 0, 0}},
      {12, 2, 1, {-0.6f, 0, 0}},
      {12, 2, 5, {-0.6f, 0, 0.6f}},
      {12, 2, 12, {0, 0.15f, 0}},  // the 13th starts a new layer
      {12, 2, 13, {-0.6f, 0.15f, 0}},
      {1, 1, 0, {0, 0, 0}},  // one upright pile
      {1, 1, 1, {0, 0.15f, 0}},
      {1, 1, 2, {0, 0.3f, 0}},
      {0, 2, 5, {-0.6f, 0, 0.6f}},  // no layers: everything in layer 0
      {0, 2, 13, {-0.6f, 0, 1.8f}},
      {12, 0, 5, {-3.0f, 0, 0}},  // no rows: one column each within a layer
      {12, 0, 13, {-0.6f, 0.15f, 0}},
      {0, 0, 13, {-7.8f, 0, 0}},
  };
  for (const auto& c : cases) {
    // The spacings keep their defaults, and the expected values depend on them: -0.6 in x per
    // column, 0.15 in y per layer and 0.3 in z per row.
    StackLayout l;
    l.baseCount = c.baseCount;
    l.baseDivider = c.baseDivider;
    Vec3 got = l.SlotOffset(c.index);
    EXPECT_TRUE(Near(got, c.expected)) << "B=" << c.baseCount << " D=" << c.baseDivider << " n=" << c.index
                                       << " got (" << got.x << ", " << got.y << ", " << got.z << ")";
  }
}

using StackManagerTest = StackFixture;

TEST_F(StackManagerTest, AddedObjectCountsAtOnceAndJumpsIntoItsSlot) {
  auto* s = Stack<StackManager>("Counter", {10, 0, 0});
  s->stackStart = {0, 1, 0};
  s->stackElementEulerRot = {0, 90, 0};
  GameObject* hint = Object("Hint");
  s->inputvisual = hint;
  int raised = 0;
  CallbackConnection c = s->OnStackAdded.Add([&] { ++raised; });

  s->AddStack("Tray", {10, 0, 0}, 1, false, false);
  GameObject* second = s->AddStack("Tray", {0, 0, 0}, 1, true, false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(s->count(), 2) << "counted while still in the air";
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(second->parent(), &s->gameObject());
  EXPECT_TRUE(Near(second->localScale(), {1.5f, 1.5f, 1.5f}));
  EXPECT_TRUE(Near(second->localEulerAngles(), {0, 90, 0}, 1e-3f));
  EXPECT_TRUE(Near(second->position(), {0, 0, 0})) << "starts where it came from";

  Run(0.12f);
  // A straight path would climb from local y = 0 to 1 and never pass 1, so a height above 1.5
  // proves the arc.
  EXPECT_GT(second->localPosition().y, 1.5f) << "mid-hop, above the line";
  Run(0.14f);
  EXPECT_TRUE(Near(second->localPosition(), {-0.6f, 1, 0})) << "slot 1 from stackStart";
  EXPECT_TRUE(Near(s->stacks[0]->localPosition(), {0, 1, 0})) << "unanimated: placed at once";
}

TEST_F(StackManagerTest, TheHopIntoASlotEasesOut) {
  auto* s = Stack<StackManager>("Counter");
  GameObject* box = s->AddStack("Tray", {0, 0, -3}, 1, true, false);
  ASSERT_NE(box, nullptr);
  float last = box->localPosition().z;
  // Starts huge so that the first frame passes the comparison. From then on each step must shrink
  // by more than 1e-4, which steady motion would fail.
  float previousStep = 1e9f;
  // These ten frames, 0.2 s, must fall within the hop: once the box has landed its step would be
  // zero and the first check would fail.
  for (int i = 0; i < 10; ++i) {
    Run(kStep);
    float step = box->localPosition().z - last;
    last = box->localPosition().z;
    EXPECT_GT(step, 0) << "frame " << i;
    EXPECT_LT(step, previousStep - 1e-4f) << "each frame covers less ground than the one before";
    previousStep = step;
  }
}

TEST_F(StackManagerTest, RemoveTakesTheTopUntouchedThenNone) {
  auto* s = Stack<StackManager>("Pile");
  GameObject* tray = s->AddStack("Tray", {}, 1, false, false);
  EXPECT_EQ(s->RemoveStack(), tray);
  EXPECT_EQ(tray->parent(), &s->gameObject()) << "the caller decides where it goes";
  EXPECT_EQ(s->RemoveStack(), nullptr);
}

TEST_F(StackManagerTest, SendBackAllObjectsEmptiesIntoThePool) {
  auto* s = Stack<StackManager>("Pile");
  int idle = pool->SubPool("Tray")->childCount();
  // No frame runs between adding and sending back, so the trays are returned while their hops are
  // still pending.
  for (int i = 0; i < 3; ++i) s->AddStack("Tray", {}, 1, true, false);
  s->SendBackAllObjects();
  EXPECT_EQ(s->count(), 0);
  EXPECT_EQ(pool->SubPool("Tray")->childCount(), idle);
}

TEST_F(StackManagerTest, TargetPositionUsesWorldAxesWithoutStackStart) {
  auto* s = Stack<StackManager>("Crate", {3, 0, 4});
  s->gameObject().SetEulerAngles({0, 90, 0});  // turned: the target ignores it
  s->stackStart = {0, 5, 0};
  s->targetStackPosOffset = {0, 0.5f, 0};
  for (int i = 0; i < 5; ++i) s->AddStack("FoodBox", {}, 1, false, false);
  // Five boxes make slot 5 the next free one, at {-0.6, 0, 0.6}. Adding the crate's position and
  // the offset gives {2.4, 0.5, 4.6}; stackStart's 5 and the quarter turn must not show up.
  EXPECT_TRUE(Near(s->GetTargetStackPos(), Vec3{3, 0, 4} + Vec3{-0.6f, 0, 0.6f} + Vec3{0, 0.5f, 0}));
}

TEST_F(StackManagerTest, TypeSettersShowTheFoodAndTheFilledDish) {
  auto* s = Stack<StackManager>("Out");
  GameObject* box = s->AddStack("FoodBox", {}, 1, false, false);
  s->GiveNewTypeToFoodBox(PoolTypes::Tomato);
  EXPECT_TRUE(Shown(At(box, {2})));
  EXPECT_EQ(box->GetComponent<FoodElementStackManager>()->foodType, PoolTypes::Tomato);

  GameObject* taco = s->AddStack("PlateReady", {}, 1, false, false);
  s->GiveNewTypeToReadyFood(PoolTypes::Taco, 0, false);
  EXPECT_EQ(taco->GetComponent<PlateElementStackManager>()->plateType, PoolTypes::Taco);
  EXPECT_TRUE(Shown(At(taco, {6})));
  EXPECT_FALSE(Shown(At(taco, {6, 0})));
  EXPECT_TRUE(Shown(At(taco, {6, 1})));

  GameObject* burger = s->AddStack("PlateReady", {}, 1, false, false);
  s->GiveNewTypeToReadyFood(PoolTypes::Hamburger, 0, false);
  // The burger's two variants sit one level deeper than the taco's, under the bun, hence the extra
  // index in the path.
  EXPECT_FALSE(Shown(At(burger, {4, 0, 0})));
  EXPECT_TRUE(Shown(At(burger, {4, 0, 1})));
}

// A box and a plate taken off are still the stack's children but no longer
// its objects: the setters, which act on the top, leave them alone.
TEST_F(StackManagerTest, SettersOnAnEmptyStackDoNothing) {
  auto* s = Stack<StackManager>("Empty");
  GameObject* box = s->AddStack("FoodBox", {}, 1, false, false);
  GameObject* plate = s->AddStack("PlateReady", {}, 1, false, false);
  ASSERT_EQ(s->RemoveStack(), plate);
  ASSERT_EQ(s->RemoveStack(), box);
  // Guards the premise: a setter that looked for its target among the children instead of the
  // stack's list would still find these two and change them.
  ASSERT_EQ(plate->parent(), &s->gameObject());
  auto shownChildren = [](GameObject* o) {
    int n = 0;
    for (GameObject* c : o->children()) n += Shown(c) ? 1 : 0;
    return n;
  };
  // Read after removal and before the setters run, so the comparison needs no assumption about the
  // initial types.
  const PoolTypes boxFood = box->GetComponent<FoodElementStackManager>()->foodType;
  const PoolTypes plateDish = plate->GetComponent<PlateElementStackManager>()->plateType;
  s->GiveNewTypeToFoodBox(PoolTypes::Meat);
  s->GiveNewTypeToReadyFood(PoolTypes::Taco, 0, false);
  s->DirtyTray("dirty", true);
  EXPECT_EQ(s->count(), 0);
  EXPECT_EQ(box->GetComponent<FoodElementStackManager>()->foodType, boxFood);
  EXPECT_EQ(plate->GetComponent<PlateElementStackManager>()->plateType, plateDish);
  EXPECT_EQ(shownChildren(box), 0) << "no food shown in the box";
  EXPECT_EQ(shownChildren(plate), 0) << "no dish shown on the plate";
  // Shown reads the object's own flag, not its parents', so the plain variant counts as shown
  // although the dish above it is hidden.
  EXPECT_TRUE(Shown(At(plate, {6, 0}))) << "the taco keeps its plain variant";
  EXPECT_FALSE(Shown(At(plate, {6, 1})));
}

}  // namespace
}  // namespace bistro
