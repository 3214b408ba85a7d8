/*
 * Checks how a table hands its dirty trays to a carrier standing at it. Entering starts the
 * transfer, a timer spaces the trays out, and the look they take comes from the table's own
 * setting or from a zone above it in the hierarchy.
 */
#include "stacks/table_stack_manager.h"

#include <gtest/gtest.h>

#include "stacks/tray_fixture.h"
#include "stacks/tray_looks.h"

namespace bistro {
namespace {

using testing::TrayFixture;

// Supplies tray looks from a parent object. Its strings differ from the table's authored one, so a
// test can tell which source was used.
class TestTableZone : public Component, public TrayLooks {
  BISTRO_COMPONENT(TestTableZone)
 public:
  std::string ReturnDirty() const override { return "ZoneDirty"; }
  std::string ReturnClean() const override { return "ZoneClean"; }
};

struct TableTest : TrayFixture {
  TableStackManager* Table(GameObject* parent = nullptr) {
    auto* table = Station<TableStackManager>("Table", {});
    if (parent) table->gameObject().SetParent(parent, true);
    // Holds for a table without a zone. Under one, it has been replaced by ReturnDirty's value
    // once the first frames have run.
    table->dirtTray = "AuthoredDirty";
    return table;
  }
};

TEST_F(TableTest, PlayerAndDishCarrierGetDirtyTraysWithThePlateShown) {
  TypedStack* carriers[] = {ThePlayer(3), Carrier("DishHelper", 3)};
  float x = 0;
  for (TypedStack* carrier : carriers) {
    SCOPED_TRACE(BodyOf(*carrier).tag());
    TableStackManager* table = Table();
    table->gameObject().SetPosition({x += 10, 0, 0});
    Trays(*table, 2);
    Run(0.1f);
    Enter(*carrier, *table);
    Run(0.5f);
    Leave(*carrier);
    EXPECT_EQ(table->count(), 0);
    ASSERT_EQ(carrier->count(), 2);
    EXPECT_EQ(carrier->collectedType, PoolTypes::Tray);
    for (const ObjRef& t : carrier->stacks) {
      EXPECT_EQ(Look(t.get()), "AuthoredDirty");
      EXPECT_TRUE(PlateShown(t.get()));
      EXPECT_TRUE(Dirty(t.get())) << "a tray that looks dirty is marked dirty";
    }
  }
  EXPECT_EQ(w.haptics.Count(HapticPulse::Light), 0u);
}

TEST_F(TableTest, TimerRestartsEveryPeriodAndStandsStillWhileTheTableIsEmpty) {
  TableStackManager* table = Table();
  PlayerStackManager* p = ThePlayer(1);
  Trays(*table, 3);
  Run(0.1f);
  Enter(*p, *table);
  Run(2 * kStep);
  ASSERT_EQ(p->count(), 1);
  // The player is full, so nothing moves during these 20 frames. A timer reset only by a transfer
  // would keep climbing; this one must stay within the period.
  for (int i = 0; i < 20; ++i) {
    w.Frame(kStep);
    EXPECT_LE(table->timer.timeSinceLastStack, p->playerStackCollectPeriod) << "reset each period, step " << i;
  }
  // Room right after a restart: the next tray waits for the period.
  for (int i = 0; i < 10 && table->timer.timeSinceLastStack > 0; ++i) w.Frame(kStep);
  // The timer has just restarted, so a single frame with room leaves it short of the period and no
  // tray comes. The 0.1 s after that is enough.
  pool->SendBack(p->RemoveStack());
  w.Frame(kStep);
  EXPECT_EQ(p->count(), 0);
  Run(0.1f);
  EXPECT_EQ(p->count(), 1);

  pool->SendBack(p->RemoveStack());
  pool->SendBack(p->RemoveStack());
  Run(0.5f);
  ASSERT_EQ(table->count(), 0);
  // The player is still at the table here, so only the lack of trays can hold the timer still.
  float stopped = table->timer.timeSinceLastStack;
  Run(0.5f);
  EXPECT_FLOAT_EQ(table->timer.timeSinceLastStack, stopped) << "an empty table does not time";
}

TEST_F(TableTest, DirtyLookComesFromTheTablesPurchaseZone) {
  GameObject* zone = Object("TableZone");
  zone->AddComponent<TestTableZone>();
  TableStackManager* table = Table(zone);
  PlayerStackManager* p = ThePlayer(1);
  Trays(*table, 1);
  Run(0.1f);
  EXPECT_EQ(table->dirtTray, "ZoneDirty");
  EXPECT_NE(table->tableOwnerShip(), nullptr);
  Enter(*p, *table);
  Run(0.1f);
  ASSERT_EQ(p->count(), 1);
  EXPECT_EQ(Look(p->top()), "ZoneDirty");
}

}  // namespace
}  // namespace bistro
