// The recipe family's member table: when each station's plate reaches the
// output, how long one item takes, and how each one differs in the frame
// around its processing, and what the player feels as an item starts.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "kitchen/kitchen_fixture.h"

namespace bistro {
namespace {

using kitchen_testing::KitchenFixture;
using kitchen_testing::Station;

struct RecipeTest;
using Maker = Station (RecipeTest::*)(float cutTime);

// A time of the form fixed + perCut x cutTime.
struct Timing {
  float fixed = 0;
  float perCut = 1;
  float At(float cutTime) const { return fixed + perCut * cutTime; }
};

struct Member {
  const char* name;
  Maker make;
  Timing plate;   // from the item's start to its plate on the output
  Timing cycle;   // from one item's start to the next one's
  bool opponent;  // has an opponent sequence
  bool fireWaitForOpponent;
  bool popsForWorker, popsForOpponent;
  bool tutorialForWorker, tutorialForOpponent;
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

struct RecipeTest : KitchenFixture, ::testing::WithParamInterface<Member> {
  template <class C>
  Station Make(float cutTime) {
    return MakeStation<C>("Station", {}, cutTime);
  }

  // Start times of the first two items and the first plate, worked by a
  // cook helper from a full input.
  struct Measured {
    double firstStart = -1, secondStart = -1, firstPlate = -1;
  };
  Measured Measure(Station& s) {
    FillInput(s, 3);
    GameObject* helper = CookHelper();
    StandInCook(*helper, s);
    Measured m;
    RunUntil([&] {
      if (m.firstStart < 0 && s.in->count() < 3) m.firstStart = Now();
      if (m.secondStart < 0 && s.in->count() < 2) m.secondStart = Now();
      if (m.firstPlate < 0 && s.out->count() > 0) m.firstPlate = Now();
      return m.secondStart >= 0 && m.firstPlate >= 0;
    });
    return m;
  }

  // Whether the worker takes a box within a few frames.
  static bool Starts(Station& s) { return s.in->count() < 3; }
};

// Frames are 1/64 s; each wait and each chained tween may end up to a frame late.
constexpr double kTolerance = 0.05;

TEST_P(RecipeTest, PlateTimeAndCycleLength) {
  const Member& m = GetParam();
  for (float cutTime : {1.0f, 0.3f}) {
    SCOPED_TRACE(cutTime);
    Station s = (this->*m.make)(cutTime);
    s.root->SetPosition({cutTime * 40, 0, 0});  // a fresh spot for each run
    Measured t = Measure(s);
    ASSERT_GE(t.firstStart, 0);
    ASSERT_GE(t.secondStart, 0) << "the next item never started";
    ASSERT_GE(t.firstPlate, 0) << "no plate";
    EXPECT_NEAR(t.firstPlate - t.firstStart, m.plate.At(cutTime), kTolerance);
    EXPECT_NEAR(t.secondStart - t.firstStart, m.cycle.At(cutTime), kTolerance);
    Run(6);
    EXPECT_EQ(s.out->count(), 3) << "one plate per box";
    EXPECT_EQ(s.cook->liveChains(), 0u) << "every chain has ended";
    EXPECT_FALSE(s.cook->currentObject);
  }
}

TEST_P(RecipeTest, FrameRulesForWorkerAndOpponent) {
  const Member& m = GetParam();
  float x = 0;
  GameObject* last = nullptr;
  // Each check gets a station of its own; the one before goes away, so that
  // nothing it still makes is counted.
  auto fresh = [&] {
    if (last) w.scene.Destroy(last);
    Station s = (this->*m.make)(0.5f);
    s.root->SetPosition({x += 20, 0, 0});
    last = s.root;
    return s;
  };

  {
    SCOPED_TRACE("the opponent works it");
    Station s = fresh();
    FillInput(s, 3);
    StandInCook(Opponent(PoolTypes::Potato)->gameObject(), s);
    Run(0.1f);
    EXPECT_EQ(Starts(s), m.opponent);
  }
  if (m.opponent) {
    SCOPED_TRACE("the opponent and the fire");
    Station s = fresh();
    FillInput(s, 3);
    s.fire->SetActive(true);
    StandInCook(Opponent(PoolTypes::Potato)->gameObject(), s);
    Run(0.1f);
    EXPECT_EQ(Starts(s), !m.fireWaitForOpponent);
  }
  {
    SCOPED_TRACE("a helper and the fire");
    Station s = fresh();
    FillInput(s, 3);
    s.fire->SetActive(true);
    StandInCook(*CookHelper(), s);
    Run(0.1f);
    EXPECT_FALSE(Starts(s));
    s.fire->SetActive(false);
    Run(0.05f);
    EXPECT_TRUE(Starts(s));
  }
  auto popsWhenFull = [&](GameObject& worker) {
    Station s = fresh();
    FillInput(s, 3);
    for (int i = 0; i < s.out->maxCapacity; ++i) s.out->TakeStack(nullptr, s.out->gameObject().position());
    StandInCook(worker, s);
    Run(0.1f);
    EXPECT_FALSE(Starts(s)) << "no room, no item";
    return s.outputSign->localScale().x > 1.01f;
  };
  {
    SCOPED_TRACE("a helper at a full output");
    EXPECT_EQ(popsWhenFull(*CookHelper()), m.popsForWorker);
  }
  if (m.opponent) {
    SCOPED_TRACE("the opponent at a full output");
    EXPECT_EQ(popsWhenFull(Opponent(PoolTypes::Potato)->gameObject()), m.popsForOpponent);
  }
  auto endsTutorial = [&](GameObject& worker) {
    kitchen_testing::FakeTutorial* tutorial = Tutorial(Cook::kCookedTutorialStep);
    Station s = fresh();
    FillInput(s, 1);
    StandInCook(worker, s);
    Run(2);
    EXPECT_EQ(s.out->count(), 1);
    bool ended = !tutorial->calls.empty();
    if (ended) {
      EXPECT_EQ(tutorial->calls.front(), "End(true)");
    }
    w.scene.Destroy(&tutorial->gameObject());
    w.Frame(kFrame);
    return ended;
  };
  {
    SCOPED_TRACE("a helper's plate ends the cooking step");
    EXPECT_EQ(endsTutorial(*CookHelper()), m.tutorialForWorker);
  }
  if (m.opponent) {
    SCOPED_TRACE("the opponent's plate ends the cooking step");
    EXPECT_EQ(endsTutorial(Opponent(PoolTypes::Potato)->gameObject()), m.tutorialForOpponent);
  }
}

TEST_P(RecipeTest, ThePlayerFeelsEachItemStart) {
  const Member& m = GetParam();
  MakePlayer();
  Station s = (this->*m.make)(1.0f);
  s.root->SetName("PanCook");
  FillInput(s, 1);
  StandInCook(player->gameObject(), s);
  Run(0.9f);
  ASSERT_EQ(s.in->count(), 0) << "the item started";
  std::vector<HapticRecord> felt;
  for (const HapticRecord& r : w.haptics.records())
    if (r.continuous) felt.push_back(r);
  // The oven gives one long vibration; every other station two short ones.
  const bool oven = std::string_view(m.name) == "PizzaCook";
  ASSERT_EQ(felt.size(), oven ? 1u : 2u);
  for (const HapticRecord& r : felt) {
    EXPECT_FLOAT_EQ(r.intensity, 0.2f);
    EXPECT_FLOAT_EQ(r.sharpness, 0.2f);
    EXPECT_FLOAT_EQ(r.duration, oven ? 0.75f : 0.2f);
  }
  if (!oven) {
    EXPECT_NEAR(felt[1].time - felt[0].time, 0.3, kTolerance);
  }

  // A helper's items are felt by no one.
  w.haptics.Clear();
  Leave(player->gameObject());
  Station other = (this->*m.make)(1.0f);
  other.root->SetPosition({40, 0, 0});
  FillInput(other, 1);
  StandInCook(*CookHelper(), other);
  Run(0.9f);
  ASSERT_EQ(other.in->count(), 0);
  EXPECT_EQ(w.haptics.ContinuousCount(), 0u);
}

// name, maker, plate, cycle, opponent, fire wait O, pop P, pop O, tutorial P, tutorial O
const Member kMembers[] = {
    {"BroccoliCook", &RecipeTest::Make<BroccoliCook>, {0, 1}, {0, 1}, false, false, true, false, true, false},
    {"BurgerCook", &RecipeTest::Make<BurgerCook>, {0.36f, 1}, {0.86f, 1}, false, false, true, false, false, false},
    {"ChipsCook", &RecipeTest::Make<ChipsCook>, {0, 1}, {0, 1}, true, false, true, true, false, false},
    {"DrinkCook", &RecipeTest::Make<DrinkCook>, {0, 1}, {0, 1}, false, false, true, false, false, false},
    {"MeatCook", &RecipeTest::Make<MeatCook>, {0.36f, 1}, {0.36f, 1}, true, false, true, true, true, false},
    {"MexicanSoupCook", &RecipeTest::Make<MexicanSoupCook>, {0, 1}, {0, 1}, true, false, true, true, false, false},
    {"NachosCook", &RecipeTest::Make<NachosCook>, {0, 1}, {0, 1}, true, false, true, true, false, false},
    {"PepperCook", &RecipeTest::Make<PepperCook>, {0.1f, 1}, {0.1f, 1}, false, false, true, false, true, false},
    {"PizzaCook", &RecipeTest::Make<PizzaCook>, {0.95f, 0}, {0.6f, 1}, true, true, true, true, false, false},
    {"QuesedillaCook", &RecipeTest::Make<QuesedillaCook>, {0.45f, 0}, {0, 1}, true, true, true, true, false, false},
    {"SoupCook", &RecipeTest::Make<SoupCook>, {0, 1}, {0, 1}, true, false, false, false, false, false},
    {"TacoCook", &RecipeTest::Make<TacoCook>, {0.36f, 1}, {0.36f, 1}, true, true, true, false, true, true},
};

INSTANTIATE_TEST_SUITE_P(MemberTable, RecipeTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bistro
