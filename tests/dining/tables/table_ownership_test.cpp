/*
 * Checks a table's own side of the dining room: registering with the manager and an optional
 * controller, taking in dirty trays, picking points on its top and naming the tray looks.
 * Controller stands in for the level's list of tables, and EatenTray builds a tray in the state
 * GetDirtyTray expects. Trays come from the fixture's pool, and their parts are reached by child
 * index paths through At.
 */
#include "dining/tables/table_ownership.h"

#include <gtest/gtest.h>

#include <vector>

#include "dining/tables/tables_fixture.h"

namespace bistro {
namespace {

using tables_testing::TablesFixture;
using testing::At;

struct TableOwnershipTest : TablesFixture {
  struct Controller : Component, TableOwnershipList {
    BISTRO_COMPONENT(Controller)
   public:
    std::vector<Ref<TableOwnership>> list;
    // The list is handed out by reference, so what RegisterTable adds lands in the vector the
    // tests read.
    std::vector<Ref<TableOwnership>>& TableOwnerships() override { return list; }
  };

  // A tray as a customer leaves it: used plate shown, a dish in a holder.
  GameObject* EatenTray() {
    GameObject* tray = pool->Get("Tray");
    tray->GetComponent<TrayBehavior>()->GivePlate(true);
    // Both holders hang under the tray's second child. The dish is then reached as {1, 0, 0}, and
    // the second holder covers the case of a holder with nothing in it.
    GameObject* holder = w.scene.CreateObject("Holder", At(tray, {1}));
    w.scene.CreateObject("Dish", holder);
    w.scene.CreateObject("EmptyHolder", At(tray, {1}));
    return tray;
  }
};

TEST_F(TableOwnershipTest, RegistrationListsTheTableWithTheManagerAndTheControllerOncePerStart) {
  TableOwnership* a = Table("A", {0, 0, 0}, 2);
  auto* controller = Object("Controller")->AddComponent<Controller>();
  a->RegisterTable(*tables, controller);
  // The repeated call must leave the manager's two lists and the controller's list as they were,
  // so the counts below stay at 1, 2 and 1.
  a->RegisterTable(*tables, controller);
  EXPECT_TRUE(a->registered());
  EXPECT_EQ(tables->openedTables.size(), 1u);
  EXPECT_EQ(tables->activeSeats.size(), 2u);
  ASSERT_EQ(controller->list.size(), 1u);
  EXPECT_EQ(controller->list[0].get(), a);

  TableOwnership* b = Table("B", {5, 0, 0}, 1);
  b->RegisterTable(*tables, nullptr);  // a level without a controller
  EXPECT_EQ(tables->activeSeats.size(), 3u);
  EXPECT_EQ(controller->list.size(), 1u);
}

TEST_F(TableOwnershipTest, ADirtyTrayStaysWhereItIsOnTheTablesStackWithItsPlateAskewAndLeftoversGone) {
  TableOwnership* a = Table("A", {0, 0, 0}, 1);
  GameObject* tray = EatenTray();
  GameObject* seat = Seat(a, 0);
  tray->SetParent(seat, true);
  Vec3 before = tray->position();

  a->GetDirtyTray(*tray);
  EXPECT_EQ(Look(tray), "Dirty");
  ASSERT_EQ(a->tableStack->stacks.size(), 1u);
  EXPECT_EQ(a->tableStack->top(), tray);
  EXPECT_EQ(tray->parent(), seat) << "the tray is not moved";
  EXPECT_EQ(tray->position(), before);
  for (GameObject* piece : At(tray, {0})->children()) {
    Vec3 e = piece->localEulerAngles();
    // Euler angles come back as 0 to 360, so anything above 180 is folded to its negative form:
    // 350 becomes -10. Without this the range check below would reject turns to the negative side.
    float yaw = e.y > 180 ? e.y - 360 : e.y;
    EXPECT_GE(yaw, -180.5f);
    EXPECT_LT(yaw, 0.0f);
    EXPECT_NEAR(yaw, std::round(yaw), 0.01f) << "whole degrees";
  }
  EXPECT_FALSE(At(tray, {1, 0, 0})->activeSelf()) << "the leftovers are hidden";

  a->AdjustTrayElements(*tray, true);
  EXPECT_EQ(Look(tray), "Clean");
  // Setting the tray clean also undoes the random turn: the plate is back at 270 degrees, the same
  // as -90.
  Vec3 e = At(tray, {0})->localEulerAngles();
  EXPECT_NEAR(e.y, 270, 0.01f);
}

TEST_F(TableOwnershipTest, ARandomPointLiesOnTheTableTopAtTargetHeightClampedIntoItsBounds) {
  TableOwnership* a = Table("A", {3, 0, 0}, 1);
  // The top is a box 1 high centred at height 1, so it spans 0.5 to 1.5. The target height 1.2
  // fits in it, while the 9 set later is cut to the upper bound.
  Bounds b = a->tableCollider->bounds();
  // The point is random, so a single draw could lie inside by luck; fifty draws make a wrong range
  // show.
  for (int i = 0; i < 50; ++i) {
    Vec3 p = a->GetRandomPoint();
    EXPECT_TRUE(b.Contains(p));
    EXPECT_FLOAT_EQ(p.y, 1.2f);
  }
  a->targetY = 9;
  EXPECT_FLOAT_EQ(a->GetRandomPoint().y, b.max.y) << "clamped";
}

TEST_F(TableOwnershipTest, TheTrayStationsTakeTheirLooksFromTheTable) {
  TableOwnership* a = Table("A", {0, 0, 0}, 1);
  EXPECT_EQ(TrayLooks::First(w.scene), a);
  EXPECT_EQ(a->ReturnDirty(), "Dirty");
  EXPECT_EQ(a->ReturnClean(), "Clean");
  // The stack's parent is the table's own object, so the search upwards has to include the object
  // it starts from.
  EXPECT_EQ(TrayLooks::Above(*a->tableStack->gameObject().parent()), a);
}

}  // namespace
}  // namespace bistro
