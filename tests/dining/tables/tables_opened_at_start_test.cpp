/*
 * Checks that a component holding a list of tables opens them with the manager on its first frame,
 * not when it is added.
 */
#include "dining/tables/tables_opened_at_start.h"

#include <gtest/gtest.h>

#include "dining/tables/tables_fixture.h"

namespace bistro {
namespace {

using tables_testing::TablesFixture;

struct TablesOpenedAtStartTest : TablesFixture {};

TEST_F(TablesOpenedAtStartTest, ListedTablesOpenAtTheFirstFrameInListOrder) {
  TableOwnership* a = Table("A", {0, 0, 0}, 1);
  TableOwnership* b = Table("B", {5, 0, 0}, 2);
  auto* standIn = Object("Opened")->AddComponent<TablesOpenedAtStart>();
  // B is listed before A although A was created first, so opening the tables in scene order would
  // fail the checks below.
  standIn->tables = {b, a};
  EXPECT_TRUE(tables->openedTables.empty()) << "not before its first frame";
  w.Frame(kStep);
  ASSERT_EQ(tables->openedTables.size(), 2u);
  EXPECT_EQ(tables->openedTables[0].get(), b);
  EXPECT_EQ(tables->ReturnNewAvailablePos(), Seat(b, 0));
  EXPECT_EQ(tables->activeSeats.back().get(), Seat(a, 0));
}

}  // namespace
}  // namespace bistro
