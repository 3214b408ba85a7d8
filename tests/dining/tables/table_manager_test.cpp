/*
 * Checks how a table manager takes in tables and hands out their seats, on the world that
 * TablesFixture builds. AddTable appends a table's seats to activeSeats, and ReturnNewAvailablePos
 * then offers the first seat in that list that has no child. Guests are therefore plain objects
 * parented to a seat, and a seat is free again as soon as its guest is unparented. The remaining
 * cases cover how a seat is traced to its table and how the active manager is found.
 */
#include "dining/tables/table_manager.h"

#include <gtest/gtest.h>

#include "dining/tables/tables_fixture.h"

namespace bistro {
namespace {

using tables_testing::TablesFixture;

struct TableManagerTest : TablesFixture {};

TEST_F(TableManagerTest, SeatsAreHandedOutInOpeningThenChildOrderAndAFreedSeatComesFirstAgain) {
  TableOwnership* a = Table("A", {0, 0, 0}, 2);
  TableOwnership* b = Table("B", {5, 0, 0}, 2);
  EXPECT_EQ(tables->ReturnNewAvailablePos(), nullptr) << "no table opened yet";
  tables->AddTable(*a);
  tables->AddTable(*b);
  ASSERT_EQ(tables->activeSeats.size(), 4u);

  GameObject* first = tables->ReturnNewAvailablePos();
  EXPECT_EQ(first, Seat(a, 0));
  GameObject* guestA0 = SitOn(first);
  EXPECT_EQ(tables->ReturnNewAvailablePos(), Seat(a, 1)) << "a seat is taken once it has a child";
  SitOn(tables->ReturnNewAvailablePos());
  EXPECT_EQ(tables->ReturnNewAvailablePos(), Seat(b, 0));
  SitOn(tables->ReturnNewAvailablePos());

  guestA0->SetParent(nullptr, true);  // A's first guest leaves
  EXPECT_EQ(tables->ReturnNewAvailablePos(), Seat(a, 0)) << "before B's second seat";
  SitOn(Seat(a, 0));
  SitOn(Seat(b, 1));
  EXPECT_EQ(tables->ReturnNewAvailablePos(), nullptr) << "every seat taken";
}

TEST_F(TableManagerTest, ATableIsListedOnceWithItsSeatsAndEverySeatKnowsItsTable) {
  TableOwnership* a = Table("A", {0, 0, 0}, 2);
  TableOwnership* b = Table("B", {5, 0, 0}, 3);
  tables->AddTable(*b);
  tables->AddTable(*a);
  // Adding B again must change neither list. B came first, so its three seats hold indices 0 to 2
  // and A's first seat is at index 3.
  tables->AddTable(*b);
  ASSERT_EQ(tables->openedTables.size(), 2u);
  EXPECT_EQ(tables->openedTables[0].get(), b);
  EXPECT_EQ(tables->activeSeats.size(), 5u);
  EXPECT_EQ(tables->activeSeats[3].get(), Seat(a, 0));
  EXPECT_EQ(tables->TableOfSeat(*Seat(a, 1)), a);
  EXPECT_EQ(tables->TableOfSeat(*Seat(b, 2)), b);
  // The table's own object is not a seat, so the lookup answers null for it rather than A.
  EXPECT_EQ(tables->TableOfSeat(a->gameObject()), nullptr);
}

TEST_F(TableManagerTest, TheActiveLevelsManagerIsTheOneInTheSceneUntilTheLevelMapSaysOtherwise) {
  EXPECT_EQ(ActiveTableManager(), tables);
  TableManager* other = Object("Other")->AddComponent<TableManager>();
  // A member function of a local class cannot use the automatic variable `other`, so the pointer
  // passes through a static.
  static TableManager* provided = nullptr;
  provided = other;
  struct Level : LevelTables {
    TableManager* LevelTableManager() override { return provided; }
  };
  static Level level;
  const Seam<LevelTables>::Override map{[]() -> LevelTables* { return &level; }};
  EXPECT_EQ(ActiveTableManager(), other);
}

TEST_F(TableManagerTest, TheDirtyTraySwitchIsOffUnlessAuthored) {
  EXPECT_FALSE(tables->KeepsDirtyTrays());
  tables->keepEatenTraysAsDirty = true;
  EXPECT_TRUE(tables->KeepsDirtyTrays());
}

}  // namespace
}  // namespace bistro
