/*
 * Hands one of two boxes piled in a pot to the taker, then checks the outcome in four places: the
 * pot's tally, its object count, the pool and the finish callback.
 */
#include "stacks/food_take_stack_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "stacks/stack_fixture.h"

namespace bistro {
namespace {

using testing::StackFixture;

class TestPot : public StackManager, public PotIntake {
  BISTRO_COMPONENT(TestPot)
 public:
  std::map<PoolTypes, int> counted;
  void CountFood(PoolTypes food) override { ++counted[food]; }
};

using FoodTakeTest = StackFixture;

TEST_F(FoodTakeTest, ConsumedBoxIsCountedReturnedAndAnnounced) {
  auto* pot = Stack<TestPot>("Pot");
  auto* taker = Stack<FoodTakeStackManager>("Taker");
  taker->potTakeStackManager = pot;
  pot->AddStack("FoodBox", {}, 1, false, false);
  // The setter acts on the top box only, so Potato must be given before the second box goes on.
  // Afterwards Potato lies at the bottom and Tomato on top, and only the Tomato box may be
  // counted.
  pot->GiveNewTypeToFoodBox(PoolTypes::Potato);
  GameObject* box = pot->AddStack("FoodBox", {}, 1, false, false);
  pot->GiveNewTypeToFoodBox(PoolTypes::Tomato);
  int finished = 0;
  CallbackConnection c = taker->OnFoodBoxAddFinished.Add([&] { ++finished; });

  taker->OnFoodBoxAdded(*box->GetComponent<FoodElementStackManager>());

  EXPECT_EQ(pot->counted[PoolTypes::Tomato], 1);
  EXPECT_EQ(pot->counted.count(PoolTypes::Potato), 0u);
  EXPECT_EQ(pot->count(), 1);
  EXPECT_EQ(box->parent(), pool->SubPool("FoodBox")) << "back in the pool";
  EXPECT_FALSE(box->child(2)->activeSelf()) << "with its food hidden again";
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace bistro
