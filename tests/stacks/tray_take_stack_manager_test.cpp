/*
 * Brings carriers with trays to a serving line and checks what the line takes, how fast, and when
 * it stops. Trays go over one per take period, picked out from under other goods in a player's
 * stack, and each one updates the label and the tutorial. A line with a capacity refuses more
 * until a tray is removed. In versus mode the line fills itself once and needs no carrier.
 */
#include "stacks/tray_take_stack_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/stored_keys.h"
#include "shared/tutorial_steps.h"
#include "stacks/tray_count_label.h"
#include "stacks/tray_fixture.h"

namespace bistro {
namespace {

using testing::TrayFixture;

// Stands in for the level's tray label: records what it was told.
class TestLabel : public Component, public TrayCountLabel {
  BISTRO_COMPONENT(TestLabel)
 public:
  std::vector<int> counts;
  int refreshed = 0;
  void SetTrayCount(int count) override { counts.push_back(count); }
  void ChangeText() override { ++refreshed; }
};

class LineTutorial : public Component, public TutorialSteps {
  BISTRO_COMPONENT(LineTutorial)
 public:
  int ended = 0;
  void EndTutorial(bool) override { ++ended; }
  void StartTutorial(int, bool) override {}
};

struct TrayLineTest : TrayFixture {
  TrayTakeStackManager* Line(float takePeriod = 0.15f) {
    auto* line = Station<TrayTakeStackManager>("Line", {}, true);
    // The zone starts switched off, and the line gets it as col to switch on itself.
    line->col = line->gameObject().GetComponent<BoxCollider>();
    line->takePeriod = takePeriod;
    line->mat = "LineClean";
    return line;
  }
  // The kind is set before the object is added, so that one stack can hold trays and boxes
  // together. The order of the calls is the order from the bottom up.
  GameObject* CarryTray(PlayerStackManager& p) {
    p.SetPoolType(PoolTypes::Tray);
    return p.AddStack("Tray", {}, 1, false, false);
  }
  GameObject* CarryBox(PlayerStackManager& p) {
    p.SetPoolType(PoolTypes::FoodBox);
    return p.AddStack("FoodBox", {}, 1, false, false);
  }
};

TEST_F(TrayLineTest, LowestTrayComesOutFromUnderTheBoxesAndTheBoxesSettle) {
  TrayTakeStackManager* line = Line();
  PlayerStackManager* p = ThePlayer(5);
  GameObject* lowTray = CarryTray(*p);
  GameObject* box1 = CarryBox(*p);
  GameObject* box2 = CarryBox(*p);
  Run(0.1f);
  Enter(*p, *line);
  Run(2 * kStep);
  ASSERT_EQ(line->count(), 1);
  ASSERT_EQ(p->count(), 2);
  EXPECT_FALSE(p->stacks[0] == ObjRef(lowTray)) << "the tray went back to the pool";
  // With the tray at index 0 gone, the boxes move from indices 1 and 2 to 0 and 1, keeping their
  // order.
  EXPECT_TRUE(p->stacks[0] == ObjRef(box1));
  EXPECT_TRUE(p->stacks[1] == ObjRef(box2));
  Run(0.5f);
  EXPECT_NEAR(box1->localPosition().y, 0, 1e-4f) << "the boxes settle down";
  EXPECT_NEAR(box2->localPosition().y, p->YSpace, 1e-4f);
  EXPECT_EQ(line->count(), 1) << "boxes are no trays: nothing more moves";
  EXPECT_EQ(Look(line->top()), "LineClean");
  EXPECT_FALSE(PlateShown(line->top()));
}

TEST_F(TrayLineTest, OneTrayPerTakePeriodWithTheLabelAndTheTutorialTold) {
  auto* label = Object("Label")->AddComponent<TestLabel>();
  auto* tutorial = Object("Tutorial")->AddComponent<LineTutorial>();
  // The step number is stored before the line takes its first tray, so that all three trays count
  // towards it.
  w.store->SetInt(StoredKeys::kCurrentTutorial, 2);
  TrayTakeStackManager* line = Line(0.15f);
  PlayerStackManager* p = ThePlayer(5);
  for (int i = 0; i < 3; ++i) CarryTray(*p);
  Run(0.1f);
  Enter(*p, *line);
  Run(2 * kStep);
  EXPECT_EQ(line->count(), 1);
  Run(0.16f);  // the timer starts again at the hand-over
  EXPECT_EQ(line->count(), 2);
  Run(0.5f);
  EXPECT_EQ(line->count(), 3);
  EXPECT_EQ(p->count(), 0);
  // The label is told the line's new total after each tray, not how many were added, and it is
  // asked to refresh once for each.
  EXPECT_EQ(label->counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(label->refreshed, 3);
  EXPECT_EQ(tutorial->ended, 3);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 0u) << "putting trays down is not felt";
}

TEST_F(TrayLineTest, TrayCarrierHandsItsTopTray) {
  TrayTakeStackManager* line = Line(0.05f);
  HelperStack* helper = Carrier("TrayHelper", 3);
  helper->AddStack("Tray", {}, 1, false, false);
  helper->AddStack("Tray", {}, 1, false, false);
  Run(0.1f);
  Enter(*helper, *line);
  Run(0.5f);
  EXPECT_EQ(line->count(), 2);
  EXPECT_EQ(helper->count(), 0);
  // The kind has to be cleared on the last tray, not merely the count.
  EXPECT_EQ(helper->collectedType, PoolTypes::None) << "an emptied helper stack forgets its kind";
}

TEST_F(TrayLineTest, AFullLineLeavesTheCarriersTheirTraysUntilACustomerTakesOne) {
  TrayTakeStackManager* line = Line(0.05f);
  // The carriers bring four trays, three and one, for two places. Two stay with them, and after
  // the customer takes one, a single tray is left over.
  line->maxCapacity = 2;
  HelperStack* helper = Carrier("TrayHelper", 3);
  for (int i = 0; i < 3; ++i) helper->AddStack("Tray", {}, 1, false, false);
  PlayerStackManager* p = ThePlayer(5);
  CarryTray(*p);
  Run(0.1f);
  Enter(*helper, *line);
  Enter(*p, *line);
  Run(1);
  EXPECT_EQ(line->count(), 2);
  // Only the sum is checked, because either carrier may be the one whose trays are taken.
  EXPECT_EQ(helper->count() + p->count(), 2) << "neither hands a tray to a full line";
  pool->SendBack(line->RemoveStack());  // a customer takes one
  Run(0.5f);
  EXPECT_EQ(line->count(), 2);
  EXPECT_EQ(helper->count() + p->count(), 1);
}

// maxCapacity keeps its default here. Eight trays at 0.05 s apart need seven waits, about 0.35 s,
// so one second is ample.
TEST_F(TrayLineTest, WithoutACapacityTheLineTakesEveryTray) {
  TrayTakeStackManager* line = Line(0.05f);
  HelperStack* helper = Carrier("TrayHelper", 8);
  for (int i = 0; i < 8; ++i) helper->AddStack("Tray", {}, 1, false, false);
  Run(0.1f);
  Enter(*helper, *line);
  Run(1);
  EXPECT_EQ(line->count(), 8);
}

TEST_F(TrayLineTest, VersusStackFillsItselfOnceToItsCapacity) {
  TrayTakeStackManager* line = Line();
  line->isPvP = true;
  // The fill stops at pvpCapacity, and no carrier enters the zone, so every tray counted here
  // comes from the line itself.
  line->pvpCapacity = 4;
  std::vector<long> frames;
  int last = 0;
  for (long i = 1; i <= 150; ++i) {
    w.Frame(kStep);
    // Frame numbers are kept, not times, so the gaps below are exact multiples of the step.
    if (line->count() != last) frames.push_back(i);
    last = line->count();
  }
  ASSERT_EQ(frames.size(), 4u) << "four trays, then nothing more";
  for (std::size_t i = 1; i < frames.size(); ++i) {
    float gap = static_cast<float>(frames[i] - frames[i - 1]) * kStep;
    EXPECT_GE(gap, TrayTakeStackManager::kPvPFillWait - 1e-4f);
    // A wait that ends between two frames is noticed on the next one, hence the one step of
    // tolerance above the wait.
    EXPECT_LE(gap, TrayTakeStackManager::kPvPFillWait + kStep + 1e-4f);
  }
  // A customer takes one: the stack does not fill again.
  pool->SendBack(line->RemoveStack());
  Run(1);
  // Three trays after a full second show that the fill does not start again when the count falls
  // below the capacity.
  EXPECT_EQ(line->count(), 3);
}

}  // namespace
}  // namespace bistro
