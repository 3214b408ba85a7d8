/*
 * Follows the wall's blend shape through a dinner cycle: a bulge is asked for, waits a second,
 * rattles the controller's door and climbs to 50, the start of the dinner relaxes it, and the end
 * flattens it. The canExpand flag stays set from the request to the dinner's end and marks a bulge
 * as used. Wall and plane weights move together until the end, which resets only the wall.
 */
#include "dining/dinner/wall_blend_shape1.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dining/dinner/dinner_fixture.h"

namespace bistro {
namespace {

using dinner_testing::DinnerFixture;

struct WallBlendShape1Test : DinnerFixture {
  WallBlendShape1* wall = nullptr;
  SkinnedMesh* wallSkin = nullptr;
  SkinnedMesh* planeSkin = nullptr;
  GameObject* glass = nullptr;

  void SetUp() override {
    DinnerFixture::SetUp();
    GameObject* o = Object("Wall");
    auto* shake = o->AddComponent<GlassDoorShake>();
    glass = Object("Glass");
    shake->glassDoor = glass;
    wall = o->AddComponent<WallBlendShape1>();
    wallSkin = Object("WallMesh")->AddComponent<SkinnedMesh>();
    planeSkin = Object("Plane")->AddComponent<SkinnedMesh>();
    wall->wallSkin = wallSkin;
    wall->planeSkin = planeSkin;
    wall->floor = Object("Floor");
    wall->floor->SetLocalScale({8, 1, 8});
    wall->customerController = &controller->gameObject();
    // Everything the wall refers to is wired before this first frame.
    w.Frame(kStep);
  }
  float Wall() const { return wallSkin->GetBlendShapeWeight(0); }
  float Plane() const { return planeSkin->GetBlendShapeWeight(0); }
};

TEST_F(WallBlendShape1Test, ALargeWaveBulgesTheWallTo50InFourSecondsInWholeStepsWithTheDoorRattling) {
  EXPECT_EQ(WallBlendShape1::instance.get(), wall);
  EXPECT_EQ(wall->glassShake.get(), wall->GetComponent<GlassDoorShake>());
  wall->ExpandWall();
  EXPECT_TRUE(wall->canExpand);
  Run(0.98f);
  EXPECT_EQ(controller->doors, "") << "the rattle waits a second";
  EXPECT_FLOAT_EQ(Wall(), 0);
  Run(0.04f);
  EXPECT_EQ(controller->doors, "rattle ");
  float last = 0;
  for (int i = 0; i < 140; ++i) {
    Run(kStep);
    EXPECT_GE(Wall(), last);
    // A weight equal to its own floor has no fraction, so the wall moves in whole units.
    EXPECT_FLOAT_EQ(Wall(), std::floor(Wall()));
    last = Wall();
  }
  EXPECT_LT(Wall(), 50) << "still bulging at 3.8 s";
  Run(0.3f);
  EXPECT_FLOAT_EQ(Wall(), 50);
  EXPECT_FLOAT_EQ(Plane(), 50);
  EXPECT_EQ(wall->blendCapasity, 50);

  wall->ExpandWall();  // bulged already
  // Two seconds is longer than the one-second delay, so a second rattle would have been recorded
  // by now.
  Run(2);
  EXPECT_EQ(controller->doors, "rattle ");
}

TEST_F(WallBlendShape1Test, TheDinnerStartRelaxesTheWallOverFiveSecondsAndStopsTheGlassDoor) {
  wall->ExpandWall();
  Run(4.2f);
  wall->GetComponent<GlassDoorShake>()->ShakeDoor();
  // The glass door is still shaking when the dinner starts, so the position taken right after the
  // start shows whether the shake was stopped.
  Run(0.3f);
  dinner->StartDinner();
  Vec3 glassAt = glass->position();
  EXPECT_EQ(wall->currentCapasity, 50);
  EXPECT_EQ(wall->currentScale, (Vec3{8, 1, 8}));
  Run(2.5f);
  // Halfway through the five seconds half of 50 is left; the tolerance allows for a whole-unit
  // step on either side.
  EXPECT_NEAR(Wall(), 25, 1.01f);
  EXPECT_EQ(glass->position(), glassAt) << "the glass door is still";
  Run(2.6f);
  EXPECT_FLOAT_EQ(Wall(), 0);
  EXPECT_FLOAT_EQ(Plane(), 0);
  EXPECT_TRUE(wall->canExpand) << "the next bulge waits for the end of the dinner";
}

TEST_F(WallBlendShape1Test, TheEndOfADinnerFlattensTheWallAtOnceKeepsThePlaneAndAllowsTheNextBulge) {
  for (bool mapChange : {false, true}) {
    wall->ExpandWall();
    // At 2.5 s the bulge is still climbing, so the start and end of the dinner have to cut off
    // running animations, not finished ones.
    Run(2.5f);
    float plane = Plane();
    ASSERT_GT(plane, 0);
    dinner->StartDinner();
    if (mapChange) dinner->EndMapChangeDinner();
    else dinner->EndDinner();
    EXPECT_FLOAT_EQ(Wall(), 0);
    float kept = Plane();
    // A second is long enough for a leftover bulge or relaxation to move the plane away from the
    // value read after the end.
    Run(1);
    EXPECT_FLOAT_EQ(Plane(), kept) << "nothing runs on";
    EXPECT_FALSE(wall->canExpand);
  }
}

}  // namespace
}  // namespace bistro
