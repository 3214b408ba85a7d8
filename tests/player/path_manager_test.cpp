/*
 * Checks, on a small level built afresh for each test, that changing the followed path shows the
 * new one, hides the old one and records the change, and that the money area moves in its parent's
 * space.
 */
#include "player/path_manager.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct PathManagerTest : ::testing::Test {
  World w;
  GameObject* level = w.scene.CreateObject("Level");
  PathManager* paths = level->AddComponent<PathManager>();
  GameObject* first = w.scene.CreateObject("FirstPath", level);
  GameObject* other = w.scene.CreateObject("RightPath", level);
  void SetUp() override {
    paths->firstPath = first;
    // The second path starts hidden, so that seeing it active later can only come from the swap.
    other->SetActive(false);
  }
};

TEST_F(PathManagerTest, AdjustFirstPathSwapsWhichPathIsShown) {
  paths->AdjustFirstPath(other);
  EXPECT_TRUE(other->activeSelf());
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(paths->firstPath.get(), other);
  // Asked again for the path it already follows, the path stays shown.
  paths->AdjustFirstPath(other);
  EXPECT_TRUE(other->activeSelf());
  EXPECT_EQ(paths->firstPath.get(), other);
}

TEST_F(PathManagerTest, MoneyAreaSlidesAlongItsLocalX) {
  GameObject* area = w.scene.CreateObject("MoneyArea", level);
  level->SetLocalEulerAngles({0, 90, 0});  // local x is not world x
  area->SetLocalPosition({1, 2, 3});
  paths->moneyArea = area;
  paths->MoveMoneyArea(true);
  // The expected ends lie 5.2 on either side of the start: 1 + 5.2 = 6.2 here and 1 - 5.2 = -4.2
  // below, with y and z untouched.
  EXPECT_TRUE(Near(area->localPosition(), {6.2f, 2, 3}));
  paths->MoveMoneyArea(false);
  paths->MoveMoneyArea(false);
  EXPECT_TRUE(Near(area->localPosition(), {-4.2f, 2, 3}));
}

}  // namespace
}  // namespace bistro
