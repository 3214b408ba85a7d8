/*
 * Opening a table's zone hands the table to the TableManager and adds its seats to the active
 * ones. The order in which they join depends on how the zone opened: by purchase during play, or
 * by being found bought at a start. The test buys against the scene order so that the two can be
 * told apart.
 */
#include "economy/table_ownership_zone.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"

namespace bistro::economy_testing {
namespace {

struct TableZoneTest : EconomyFixture {
  TableManager* manager = nullptr;
  TableOwnershipZone* left = nullptr;
  TableOwnershipZone* right = nullptr;

  // Two tables of two seats each behind their zones, the left one first in
  // the scene.
  void BuildTables(int money) {
    Build(money, [&] {
      manager = w().scene.CreateObject("Tables")->AddComponent<TableManager>();
      left = Table("LeftTable", 0);
      right = Table("RightTable", 10);
    });
  }
  TableOwnershipZone* Table(const char* name, float x) {
    auto* zone = Zone<TableOwnershipZone>(name, {x, 0, 0}, 60);
    GameObject* item = zone->root.get();
    GameObject* seats = w().scene.CreateObject("Seats", item);
    w().scene.CreateObject("Seat0", seats);
    w().scene.CreateObject("Seat1", seats);
    auto* table = item->AddComponent<TableOwnership>();
    // The seats are the children of this object, so it must be set before the table opens.
    table->pathParent = seats;
    zone->table = table;
    return zone;
  }
};

TEST_F(TableZoneTest, SeatsJoinInPurchaseOrderAndInStartUpOrderAfterARestart) {
  BuildTables(1000);
  EXPECT_TRUE(manager->activeSeats.empty());
  // The right table is bought first although the left was created first. Buying left first would
  // give the same list before and after the restart and prove nothing.
  StandIn(*right);
  Steps(28 + 30);
  ASSERT_TRUE(right->opened());
  Leave();
  StandIn(*left);
  Steps(28 + 30);
  ASSERT_TRUE(left->opened());
  ASSERT_EQ(manager->openedTables.size(), 2u);
  EXPECT_EQ(manager->openedTables[0].get(), right->table.get());
  EXPECT_EQ(manager->openedTables[1].get(), left->table.get());
  ASSERT_EQ(manager->activeSeats.size(), 4u);
  // A seat's parent is "Seats" and the parent of that is the zone's root, so two steps up tell
  // which table the seat belongs to.
  EXPECT_EQ(manager->activeSeats[0]->parent()->parent(), right->root.get());

  Restart();
  BuildTables(-1);
  ASSERT_EQ(manager->openedTables.size(), 2u);
  EXPECT_EQ(manager->openedTables[0].get(), left->table.get());
  EXPECT_EQ(manager->openedTables[1].get(), right->table.get());
  EXPECT_EQ(manager->activeSeats.size(), 4u);
}

}  // namespace
}  // namespace bistro::economy_testing
