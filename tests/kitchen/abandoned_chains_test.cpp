// The stations whose animation chains outlive their item's sequence: the
// quesadilla lid, the pizza oven door and prop, the burger and taco assembly.
// Whenever the player walks off, each box goes back to the pool exactly once
// and an abandoned item never makes a plate.
#include <gtest/gtest.h>

#include "kitchen_fixture.h"

namespace bistro {
namespace {

using kitchen_testing::At;
using kitchen_testing::KitchenFixture;
using kitchen_testing::Shown;
using kitchen_testing::Station;

// Declared ahead to break a circle: Maker points to a member of ChainTest, Leaving holds a Maker,
// and ChainTest takes Leaving as its parameter.
struct ChainTest;
using Maker = Station (ChainTest::*)(float cutTime);

struct Leaving {
  const char* what;
  Maker make;
  float cutTime;
  float leaveAt;  // seconds after the item started
  int plates;     // plates the item leaves on the output
};

// GoogleTest finds this overload by argument type and prints the case's name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const Leaving& l, std::ostream* os) { *os << l.what; }

struct ChainTest : KitchenFixture, ::testing::WithParamInterface<Leaving> {
  template <class C>
  Station Make(float cutTime) {
    // The station is called "PanCook" because the player does not work at just any name; at
    // "Grill", for example, he would start nothing.
    return MakeStation<C>("PanCook", {}, cutTime);
  }
  void SetUp() override {
    KitchenFixture::SetUp();
    MakePlayer();
  }
  bool InPool(GameObject* o) const { return o->parent() == pool->SubPool("FoodBox"); }
};

TEST_P(ChainTest, TheBoxGoesBackOnceWhateverTheChainStillDoes) {
  const Leaving& l = GetParam();
  Station s = (this->*l.make)(l.cutTime);
  FillInput(s, 1);
  StandInCook(player->gameObject(), s);
  // The item starts some frames after the player steps in, so leaveAt is counted from here and not
  // from the entry.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(s.cook->currentObject); }, 1));
  // Kept as a plain pointer because the cook lets go of currentObject when the item is abandoned.
  GameObject* box = s.cook->currentObject.get();
  Run(l.leaveAt);
  Leave(player->gameObject());

  // As soon as the box is back in the pool, someone else takes it.
  ASSERT_TRUE(RunUntil([&] { return InPool(box); }, 3)) << "the box never came back";
  // Left in the pool, a box given back twice would look the same as one given back once. Under
  // another parent, a second return would pull it away.
  GameObject* elsewhere = Object("Elsewhere");
  box->SetParent(elsewhere);
  Run(3);
  EXPECT_EQ(box->parent(), elsewhere) << "given back a second time";
  EXPECT_EQ(s.out->count(), l.plates);
  EXPECT_EQ(s.cook->liveChains(), 0u);
  EXPECT_FALSE(s.cook->currentObject);
  EXPECT_TRUE(s.cook->canCut);
}

// Rows for one cook differ in leaveAt to hit different phases of its chain: pizza with a cut time
// of 1 s owes no plate at 0.3 or 0.7 s but one at 1.2 s. The times depend on the animation
// lengths, so changing one of those can move a row into another phase.
const Leaving kLeavings[] = {
    {"QuesadillaBeforeTheLid", &ChainTest::Make<QuesedillaCook>, 1.0f, 0.05f, 0},
    {"QuesadillaUnderTheLid", &ChainTest::Make<QuesedillaCook>, 1.0f, 0.25f, 0},
    {"QuesadillaServedButNotDone", &ChainTest::Make<QuesedillaCook>, 1.0f, 0.7f, 1},
    // A short cook time ends the item before the lid is up: the plate is still owed.
    {"QuesadillaDoneButNotServed", &ChainTest::Make<QuesedillaCook>, 0.3f, 0.38f, 1},
    {"PizzaOnItsWayIn", &ChainTest::Make<PizzaCook>, 1.0f, 0.3f, 0},
    {"PizzaDoorOpeningForTheBakedOne", &ChainTest::Make<PizzaCook>, 1.0f, 0.7f, 0},
    {"PizzaServedWhileBaking", &ChainTest::Make<PizzaCook>, 1.0f, 1.2f, 1},
    {"PizzaDoneButNotServed", &ChainTest::Make<PizzaCook>, 0.2f, 0.85f, 1},
    {"BurgerGrilling", &ChainTest::Make<BurgerCook>, 0.3f, 0.2f, 0},
    {"BurgerOnThePlateBeforeItsHop", &ChainTest::Make<BurgerCook>, 0.3f, 0.9f, 1},
    {"BurgerAssembling", &ChainTest::Make<BurgerCook>, 0.3f, 1.2f, 1},
    {"TacoFilling", &ChainTest::Make<TacoCook>, 0.3f, 0.7f, 1},
};

// The names become part of the test names, so each `what` must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(AbandonedChains, ChainTest, ::testing::ValuesIn(kLeavings),
                         [](const ::testing::TestParamInfo<Leaving>& i) { return std::string(i.param.what); });

// A fixture of its own because TEST_F cannot use one that takes a parameter.
struct AssemblyTest : KitchenFixture {
  void SetUp() override {
    KitchenFixture::SetUp();
    MakePlayer();
  }
};

TEST_F(AssemblyTest, BurgerIsAssembledOnThePlateAfterTheNextItemStarts) {
  Station s = MakeStation<BurgerCook>("PanCook", {}, 0.3f, PoolTypes::Meat, PoolTypes::Hamburger);
  FillInput(s, 2, PoolTypes::Meat);
  GameObject* helper = CookHelper();
  StandInCook(*helper, s);
  ASSERT_TRUE(RunUntil([&] { return s.out->count() == 1; }, 2));
  GameObject* plate = s.out->top();
  auto* parts = plate->GetComponent<PlateElementStackManager>();
  // Child 0 is the open burger under assembly and child 1 the finished one; the end of the chain
  // swaps which of them is shown.
  GameObject* burger = At(plate, {4, 0});
  EXPECT_TRUE(Shown(burger->child(0))) << "open";
  EXPECT_FALSE(Shown(parts->cheese.get()));
  // The second box leaves the input when the next item starts, which happens here while the first
  // burger's chain is still running.
  ASSERT_TRUE(RunUntil([&] { return s.in->count() == 0; }, 1)) << "the next item starts";
  EXPECT_FALSE(Shown(burger->child(1))) << "still assembling";
  Run(1);
  EXPECT_TRUE(Shown(parts->pattyPoint.get()));
  EXPECT_TRUE(Shown(parts->cheese.get()));
  EXPECT_TRUE(Shown(parts->tomato.get()));
  EXPECT_TRUE(Shown(parts->topBread.get()));
  EXPECT_TRUE(Near(parts->topBread->localPosition(), parts->topBreadPoint->localPosition()));
  EXPECT_TRUE(Shown(burger->child(1))) << "finished";
  EXPECT_FALSE(Shown(burger->child(0)));
}

TEST_F(AssemblyTest, PlayerMayTakeAPlateWhoseAssemblyRuns) {
  for (bool burger : {true, false}) {
    SCOPED_TRACE(burger ? "burger" : "taco");
    Station s = burger ? MakeStation<BurgerCook>("PanCook", {}, 0.3f, PoolTypes::Meat, PoolTypes::Hamburger)
                       : MakeStation<TacoCook>("PanCook", {}, 0.3f, PoolTypes::Meat, PoolTypes::Taco);
    FillInput(s, 1, PoolTypes::Meat);
    StandInCook(*CookHelper(), s);
    ASSERT_TRUE(RunUntil([&] { return s.out->count() == 1; }, 2));
    GameObject* plate = s.out->top();
    StandInOutput(player->gameObject(), s);
    ASSERT_TRUE(RunUntil([&] { return carry->frontCount() == 1; }, 1));
    // The station's plate goes back to the pool at once although its chain still runs, and the
    // player carries a different plate that is already finished.
    EXPECT_EQ(plate->parent(), pool->SubPool("PlateReady"));
    GameObject* mine = carry->frontTop();
    // The dishes sit at child 4 and child 6 of the plate. The burger's states are one level deeper
    // than the taco's, hence the two paths.
    int kind = burger ? 4 : 6;
    GameObject* states = burger ? At(mine, {4, 0}) : At(mine, {6});
    EXPECT_TRUE(Shown(mine->child(kind)));
    EXPECT_TRUE(Shown(states->child(1))) << "the player's plate is the finished dish";
    Run(2);
    EXPECT_EQ(s.cook->liveChains(), 0u);
    EXPECT_FALSE(s.cook->currentObject);
    int loose = 0;
    for (GameObject* ch : s.root->children())
      if (ch->CompareTag("FoodBox")) ++loose;
    EXPECT_EQ(loose, 0) << "the box went back to the pool";
    // A box hanging from the plate would escape the count above, which looks just at the station's
    // direct children.
    std::vector<FoodElementStackManager*> inPlates;
    plate->GetComponentsInChildren(inPlates, true);
    EXPECT_TRUE(inPlates.empty()) << "and does not ride in the returned plate";
    // Hands and station are emptied before the taco's turn; a plate still carried would satisfy
    // its wait for a front count of 1 at once.
    Leave(player->gameObject());
    while (GameObject* p = carry->RemoveFrontStack()) pool->SendBack(p);
    Run(0.1f);
    w.scene.Destroy(s.root);
    Run(0.1f);
  }
}

}  // namespace
}  // namespace bistro
