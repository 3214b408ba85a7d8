#include "stacks/tray_stack_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "shared/stored_keys.h"
#include "shared/tutorial_steps.h"
#include "stacks/tray_fixture.h"
#include "stacks/tray_looks.h"

namespace bistro {
namespace {

using testing::TrayFixture;

// Stands in for a table purchase zone and its tray materials.
class TestTableLooks : public Component, public TrayLooks {
  BISTRO_COMPONENT(TestTableLooks)
 public:
  std::string ReturnDirty() const override { return "TableDirty"; }
  std::string ReturnClean() const override { return "TableClean"; }
};

// Records the tutorial steps it is asked to end.
class TrayTutorial : public Component, public TutorialSteps {
  BISTRO_COMPONENT(TrayTutorial)
 public:
  int ended = 0;
  void EndTutorial(bool) override { ++ended; }
  void StartTutorial(int, bool) override {}
};

struct TrayPileTest : TrayFixture {
  TrayStackManager* Pile(int maximumTray) {
    auto* pile = Station<TrayStackManager>("Pile", {}, true);
    // The zone starts switched off and is handed over as col, so that the pile can switch it on
    // itself. Without col the pile would have no zone to switch.
    pile->col = pile->gameObject().GetComponent<BoxCollider>();
    pile->maximumTray = maximumTray;
    pile->cleanMat = "PileClean";
    return pile;
  }

  // How many trays the pile gains over `seconds`, and whether they come one
  // wait apart: the first at once, each next one a wait (to the frame) later.
  int GrowsOneWaitApart(TrayStackManager& pile, float seconds) {
    std::vector<long> frames;
    int last = pile.count();
    // Rounding to the nearest whole frame keeps a quotient that lands just under an integer from
    // losing a frame.
    long n = std::lround(seconds / kStep);
    for (long i = 1; i <= n; ++i) {
      w.Frame(kStep);
      // A fall in the count is recorded like a rise, so call this only while nobody is taking
      // trays from the pile.
      if (pile.count() != last) frames.push_back(i);
      EXPECT_LE(pile.count() - last, 1) << "one tray at a time";
      last = pile.count();
    }
    if (frames.empty()) return 0;
    EXPECT_EQ(frames[0], 1) << "the first at once";
    for (std::size_t i = 1; i < frames.size(); ++i) {
      float gap = static_cast<float>(frames[i] - frames[i - 1]) * kStep;
      // A tray can only appear on a frame, so a gap may be up to one step longer than the wait but
      // never shorter. The 1e-4 absorbs float rounding.
      EXPECT_GE(gap, TrayStackManager::kWaitTime - 1e-4f);
      EXPECT_LE(gap, TrayStackManager::kWaitTime + kStep + 1e-4f);
    }
    return static_cast<int>(frames.size());
  }
};

TEST_F(TrayPileTest, MakesItsTraysATenthApartAndRefillsWhatWasTakenOnLeave) {
  TrayStackManager* pile = Pile(5);
  // With the first tray at once and four waits of 0.1 s after it, the five are there after about
  // 0.4 s, well inside the second.
  EXPECT_EQ(GrowsOneWaitApart(*pile, 1), 5) << "five trays 0.1 s apart";
  EXPECT_EQ(pile->count(), 5);
  EXPECT_TRUE(pile->col->enabled());

  PlayerStackManager* p = ThePlayer(2);
  Enter(*p, *pile);
  Run(0.5f);
  ASSERT_EQ(p->count(), 2);
  ASSERT_EQ(pile->count(), 3);
  Leave(*p);
  // Counting starts in the frame after the player is moved away, and the first of the two must
  // already come in that frame.
  EXPECT_EQ(GrowsOneWaitApart(*pile, 1), 2) << "the two taken come back 0.1 s apart";
  EXPECT_EQ(pile->count(), 5);
}

TEST_F(TrayPileTest, PlayerGetsCleanTraysWithALightPulseEach) {
  auto* tutorial = Object("Tutorial")->AddComponent<TrayTutorial>();
  TrayStackManager* pile = Pile(4);
  PlayerStackManager* p = ThePlayer(3);
  // ThePlayer leaves the kind at Tray. Starting from FoodBox, which has a capacity of 4, shows
  // that the visit itself switches the kind to Tray and the capacity to 3.
  p->SetPoolType(PoolTypes::FoodBox);
  Run(1);
  // The tutorial number is stored only after the pile has filled, so the three ended steps come
  // from trays taken and not from trays made.
  w.store->SetInt(StoredKeys::kCurrentTutorial, 1);
  Enter(*p, *pile);
  Run(2 * kStep);
  ASSERT_EQ(p->count(), 1) << "the first visit is served at once";
  EXPECT_EQ(p->collectedType, PoolTypes::Tray);
  EXPECT_EQ(p->stackCapacity, 3);
  Run(1);
  EXPECT_EQ(p->count(), 3);
  EXPECT_EQ(pile->count(), 1) << "a full player takes no more";
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 3u);
  EXPECT_EQ(tutorial->ended, 3) << "each tray taken while the tray step runs ends it";
  for (const ObjRef& t : p->stacks) {
    EXPECT_EQ(Look(t.get()), "PileClean");
    EXPECT_FALSE(Dirty(t.get()));
    EXPECT_FALSE(PlateShown(t.get()));
  }
}

TEST_F(TrayPileTest, TrayCarrierTakesWithoutPulseAndItsLeaveRefillsToo) {
  TrayStackManager* pile = Pile(3);
  // A helper has room for two of the three trays, so one stays in the pile and its leave has two
  // to make up.
  HelperStack* helper = Carrier("TrayHelper", 2);
  Run(1);
  Enter(*helper, *pile);
  Run(0.5f);
  EXPECT_EQ(helper->count(), 2);
  EXPECT_EQ(helper->collectedType, PoolTypes::Tray);
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 0u);
  Leave(*helper);
  Run(1);
  EXPECT_EQ(pile->count(), 3);
}

TEST_F(TrayPileTest, AFullCarrierInTheZoneLeavesTheTraysToTheNextAndTheEmptyPileWaitsForALeave) {
  TrayStackManager* pile = Pile(4);
  HelperStack* full = Carrier("TrayHelper", 2);
  HelperStack* next = Carrier("TrayHelper", 2);
  Run(1);
  Enter(*full, *pile);
  Run(0.5f);
  // The pile of four is now down to two, just enough to fill the next carrier and empty the pile.
  ASSERT_EQ(full->count(), 2);
  // The full one stays and only runs the timer on; the next one is served.
  Enter(*next, *pile);
  Run(0.5f);
  EXPECT_EQ(next->count(), 2);
  EXPECT_EQ(pile->count(), 0);
  // Emptied, the pile makes nothing while both stand there, even for a
  // carrier with room again; a carrier leaving the zone refills it.
  pool->SendBack(next->RemoveStack());
  Run(1);
  EXPECT_EQ(next->count(), 1);
  EXPECT_EQ(pile->count(), 0);
  Leave(*full);
  Run(1);
  EXPECT_EQ(next->count(), 2);
  // Five trays are made in this second: one goes on to the carrier that still had room and four
  // stay.
  EXPECT_EQ(pile->count(), 4) << "the refill counts again before each tray, so the one taken is made up";
}

TEST_F(TrayPileTest, PlayerWithRoomAgainIsServedAtOnce) {
  TrayStackManager* pile = Pile(5);
  PlayerStackManager* p = ThePlayer(1);
  Run(1);
  Enter(*p, *pile);
  Run(0.5f);
  ASSERT_EQ(p->count(), 1);
  // The timer has already passed the collect period of 0.09 s while the player stood there full.
  // As soon as there is room, the next frame can move a tray without a new wait.
  ASSERT_GT(pile->timer.timeSinceLastStack, p->playerStackCollectPeriod) << "no tray moved: the timer runs on";
  pool->SendBack(p->RemoveStack());
  w.Frame(kStep);
  EXPECT_EQ(p->count(), 1);
}

TEST_F(TrayPileTest, TakesTheCleanLookOfTheScenesTable) {
  // The table must be in the scene before the pile starts, so that the pile can find it. Its look
  // then replaces the "PileClean" that Pile sets.
  Object("Table")->AddComponent<TestTableLooks>();
  TrayStackManager* pile = Pile(1);
  Run(0.1f);
  EXPECT_EQ(pile->cleanMat, "TableClean");
  EXPECT_EQ(Look(pile->top()), "TableClean");
}

TEST_F(TrayPileTest, ProducedTrayComesFromWhereItIsMadeCleanEvenPastTheMaximum) {
  TrayStackManager* pile = Pile(1);
  Run(0.5f);
  GameObject* tray = pool->Get("Tray");
  tray->GetComponent<TrayBehavior>()->GivePlate(true);
  // The pool now holds a tray that last wore a plate, so a plate left on a reused tray would show
  // up below.
  pool->SendBack(tray);
  pile->TrayProduce({3, 0, 0});
  EXPECT_EQ(pile->count(), 2);
  EXPECT_NEAR(pile->top()->position().x, 3, 1e-4f) << "it starts where it comes from";
  EXPECT_FALSE(PlateShown(pile->top()));
  Run(0.5f);
  // The tray travels from x = 3 to its place in the pile. As the second tray, at index 1, it rests
  // one YSpace above the base.
  EXPECT_NEAR(pile->top()->localPosition().y, pile->YSpace, 1e-4f);
}

}  // namespace
}  // namespace bistro
