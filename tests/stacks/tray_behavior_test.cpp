/*
 * Checks the state a tray carries with it: its dirty mark, its plate, its meals and its look. A
 * tray sent back to the pool must come out again as if new, and a look given through a stack
 * reaches only the top tray.
 */
#include "stacks/tray_behavior.h"

#include <gtest/gtest.h>

#include "stacks/tray_fixture.h"

namespace bistro {
namespace {

using testing::TrayFixture;

struct TrayBehaviorTest : TrayFixture {};

TEST_F(TrayBehaviorTest, TrayComesOutOfThePoolCleanEmptyAndWithoutPlate) {
  GameObject* tray = pool->Get("Tray");
  auto* b = tray->GetComponent<TrayBehavior>();
  b->isDirty = true;
  b->GivePlate(true);
  EXPECT_TRUE(b->ReturnChild());
  GameObject* meal = pool->Get("PlateReady");
  meal->SetParent(b->mealHolder1.get(), true);
  pool->SendBack(tray);
  tray->SetAsFirstSibling();  // the next one the pool hands out

  GameObject* again = pool->Get("Tray");
  // The same object must come back, or the checks below would pass on a tray that was never
  // dirtied. It also keeps the pointer b usable for them.
  ASSERT_EQ(again, tray);
  EXPECT_FALSE(b->IsDirty());
  EXPECT_FALSE(b->ReturnChild());
  EXPECT_FALSE(PlateShown(tray));
  EXPECT_EQ(b->mealHolder1->childCount(), 0);
  EXPECT_TRUE(meal->IsChildOf(*pool->SubPool("PlateReady"))) << "the meal went back to the pool";
}

TEST_F(TrayBehaviorTest, LookGivenToTheTopTrayMarksItAsItLooks) {
  auto* s = Object("Stack")->AddComponent<StackManager>();
  s->DirtyTray("Dirty", true);  // empty: nothing to do
  GameObject* bottom = s->AddStack("Tray", {}, 1, false, false);
  GameObject* top = s->AddStack("Tray", {}, 1, false, false);
  s->DirtyTray("Dirty", true);
  EXPECT_EQ(Look(top), "Dirty");
  EXPECT_TRUE(PlateShown(top));
  EXPECT_TRUE(Dirty(top));
  EXPECT_EQ(Look(bottom), "Clean");
  EXPECT_FALSE(Dirty(bottom));
  // Both directions are checked on one tray, so the clean look has to undo the plate and the dirty
  // mark set above.
  s->DirtyTray("Clean", false);
  EXPECT_EQ(Look(top), "Clean");
  EXPECT_FALSE(PlateShown(top));
  EXPECT_FALSE(Dirty(top));
}

}  // namespace
}  // namespace bistro
