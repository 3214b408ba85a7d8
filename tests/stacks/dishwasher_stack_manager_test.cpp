/*
 * Follows trays from a table or a carrier into the dishwasher and out onto the clean pile,
 * checking counts, material and plate at each stop. The fixture links washer and pile, and the
 * tests move a player or helper in and out and let time pass. Two clocks matter: the washer takes
 * trays on its own period, and washing starts about a second in, so checks on what the washer
 * holds must come before that.
 */
#include "stacks/dishwasher_stack_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "stacks/table_stack_manager.h"
#include "stacks/tray_fixture.h"
#include "stacks/tray_stack_manager.h"

namespace bistro {
namespace {

using testing::TrayFixture;

struct DishwasherTest : TrayFixture {
  TrayStackManager* pile = nullptr;
  DishwasherStackManager* washer = nullptr;

  void SetUp() override {
    TrayFixture::SetUp();
    // The pile stocks itself up to its maximum of 2, which is the starting count the later sums
    // build on. The material names set here are what Look returns in the tests.
    pile = Station<TrayStackManager>("Pile", {0, 0, 10});
    pile->maximumTray = 2;
    pile->cleanMat = "Clean";
    washer = Station<DishwasherStackManager>("Washer", {});
    washer->trayStackManager = pile;
    washer->dirtyMat = "Dirty";
  }

  // Adds a table with the given number of trays, away from both the washer and the pile so that
  // standing at one station does not serve another.
  TableStackManager* Table(int trays) {
    auto* table = Station<TableStackManager>("Table", {10, 0, 0});
    table->dirtTray = "Dirty";
    Trays(*table, trays);
    return table;
  }
};

TEST_F(DishwasherTest, DirtyTrayGoesFromTableThroughThePlayerAndBackOntoThePileClean) {
  TableStackManager* table = Table(2);
  PlayerStackManager* p = ThePlayer(3);
  Run(0.2f);  // the washing starts after a second
  ASSERT_EQ(pile->count(), 2);
  Enter(*p, *table);
  Run(0.3f);
  ASSERT_EQ(p->count(), 2);
  ASSERT_TRUE(Dirty(p->top()));
  Enter(*p, *washer);
  Run(0.3f);
  EXPECT_EQ(p->count(), 0) << "the dishwasher takes the player's dirty trays";
  ASSERT_EQ(washer->count(), 2);
  EXPECT_EQ(Look(washer->top()), "Dirty");
  EXPECT_TRUE(PlateShown(washer->top()));
  Leave(*p);
  Run(1);
  EXPECT_EQ(washer->count(), 0);
  // 2 stocked plus 2 washed.
  ASSERT_EQ(pile->count(), 4) << "the pile's maximum does not limit the washing";
  for (const ObjRef& t : pile->stacks) {
    EXPECT_EQ(Look(t.get()), "Clean");
    EXPECT_FALSE(PlateShown(t.get()));
    EXPECT_FALSE(Dirty(t.get()));
  }
}

TEST_F(DishwasherTest, PlayersCleanTrayStaysAndOnlyTraysAreLookedAt) {
  PlayerStackManager* p = ThePlayer(3);
  Run(0.5f);
  Enter(*p, *pile);
  Run(0.3f);
  Leave(*p);
  ASSERT_EQ(p->count(), 2);
  Enter(*p, *washer);
  Run(1);
  EXPECT_EQ(p->count(), 2) << "clean trays stay on the player";
  EXPECT_EQ(washer->count(), 0);
  // Nothing was handed over, yet after a second the timer is no higher than the period, so it must
  // have been reset along the way.
  EXPECT_LE(washer->timer.timeSinceLastStack, washer->takePeriod) << "the period restarts all the same";

  // Food boxes are not trays, even on top of a dirty one.
  TableStackManager* table = Table(1);
  Leave(*p);
  while (p->hasStack()) pool->SendBack(p->RemoveStack());
  Enter(*p, *table);
  Run(0.2f);
  ASSERT_TRUE(Dirty(p->top()));
  // Switches the player to food boxes so that one lies over the dirty tray. Both must still be
  // there afterwards, so the washer does not reach below the top.
  p->SetPoolType(PoolTypes::FoodBox);
  p->AddStack("FoodBox", {}, 1, false, false);
  Enter(*p, *washer);
  Run(0.5f);
  EXPECT_EQ(p->count(), 2);
  EXPECT_EQ(washer->count(), 0);
}

TEST_F(DishwasherTest, DishCarrierHandsEveryTrayAndOnlyDirtyOnesLookDirty) {
  HelperStack* helper = Carrier("DishHelper", 3);
  helper->AddStack("Tray", {}, 1, false, false);     // clean
  helper->AddStack("Tray", {}, 1, false, false);
  // Marks the top tray only. Trays leave from the top, so the washer receives the dirty one first
  // and the clean one second.
  helper->DirtyTray("Dirty", true);                  // dirty, on top
  Run(0.1f);
  Enter(*helper, *washer);
  w.Frame(kStep);
  w.Frame(kStep);
  ASSERT_EQ(washer->count(), 1);
  // The flag describes the tray taken last: true here, false after the clean one arrives.
  EXPECT_TRUE(washer->isDirty);
  EXPECT_EQ(Look(washer->top()), "Dirty");
  Run(0.15f);
  ASSERT_EQ(washer->count(), 2);
  EXPECT_FALSE(washer->isDirty);
  EXPECT_EQ(Look(washer->top()), "Clean");
  EXPECT_FALSE(PlateShown(washer->top()));
}

TEST_F(DishwasherTest, WashesFirstAfterASecondThenEveryFifth) {
  for (int i = 0; i < 4; ++i) washer->AddStack("Tray", {}, 1, false, false);
  std::vector<long> frames;
  int last = 4;
  for (long i = 1; i <= 100; ++i) {
    w.Frame(kStep);
    // Notes the frame of each change in the count. Four entries for four trays mean that no two
    // left in the same frame.
    if (washer->count() != last) frames.push_back(i);
    last = washer->count();
  }
  ASSERT_EQ(frames.size(), 4u);
  // Counted from the first frame, when the dishwasher starts.
  EXPECT_NEAR(static_cast<float>(frames[0] - 1) * kStep, 1.0f, kStep + 1e-4f);
  // The gaps may be off by one frame, because a tray can only leave on a frame boundary.
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_NEAR(static_cast<float>(frames[i] - frames[i - 1]) * kStep, 0.2f, kStep + 1e-4f);
  // The pile's own 2 plus the 4 washed, again above its maximum of 2.
  EXPECT_EQ(pile->count(), 2 + 4);
}

}  // namespace
}  // namespace bistro
