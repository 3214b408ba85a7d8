#include "dining/dinner/dinner_door_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dining/dinner/dinner_manager.h"
#include "dining/dinner/wall_blend_shape1.h"
#include "stacks/tray_fixture.h"

namespace bistro {
namespace {

struct DinnerDoorStandInTest : testing::TrayFixture {
  DinnerManager* dinner = nullptr;
  DinnerDoorStandIn* wave = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;

  void SetUp() override {
    TrayFixture::SetUp();
    dinner = Object("Dinner")->AddComponent<DinnerManager>();
    wave = Object("Controller")->AddComponent<DinnerDoorStandIn>();
    wave->readyAfter = 1;
    wave->dinnerSeconds = 2;
    left = Object("Left");
    right = Object("Right");
    wave->leftDoor = left;
    wave->rightDoor = right;
  }
  void StartDinner() {
    Routine r = wave->DinnerServeStartButtonEvent();
    wave->StartCoroutine(std::move(r));
    Run(kStep);
  }
  // Angles above 180 are turned into negative ones, so a wing at 352 degrees reads as -8 and the
  // two wings can be compared by sign.
  static float Yaw(const GameObject* o) {
    float y = o->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

TEST_F(DinnerDoorStandInTest, AWaveIsReadyAfterItsTimeAgainAfterEachDinnerAndADinnerEndsOnItsOwn) {
  Run(0.9f);
  EXPECT_FALSE(wave->GetReadyForDinner());
  StartDinner();
  EXPECT_FALSE(dinner->OnDinner()) << "no wave, no dinner";
  Run(0.2f);
  ASSERT_TRUE(wave->GetReadyForDinner());
  StartDinner();
  EXPECT_TRUE(dinner->OnDinner());
  EXPECT_FALSE(wave->GetReadyForDinner());
  // The dinner's two seconds are up here, and the next wait counts from its end: not ready 0.9 s
  // later, ready after 1.1 s.
  Run(2);
  EXPECT_FALSE(dinner->OnDinner());
  Run(0.9f);
  EXPECT_FALSE(wave->GetReadyForDinner());
  Run(0.2f);
  EXPECT_TRUE(wave->GetReadyForDinner());
}

TEST_F(DinnerDoorStandInTest, TheWingsRattleOpenAndCloseAsTheControllersDo) {
  wave->DoorAnim();
  // Half a second a swing, out to 8 degrees and back, for as long as it runs.
  for (int swing = 0; swing < 3; ++swing) {
    // Both extremes start at the opposite end of the range, so a wing that never moves fails one
    // of the checks after the loop. The 25 frames of 0.02 s make one half-second swing.
    float most = 0, least = 8;
    for (int f = 0; f < 25; ++f) {
      Run(kStep);
      most = std::max(most, Yaw(left));
      least = std::min(least, Yaw(left));
      EXPECT_NEAR(Yaw(right), -Yaw(left), 1e-3f);
    }
    EXPECT_NEAR(most, 8, 0.1f);
    EXPECT_NEAR(least, 0, 0.5f);
  }
  // This leaves the wings partway through a swing, so the zero angles below must come from the
  // kill itself, with no frame in between.
  Run(0.1f);
  wave->KillDoorAnimSequences();
  EXPECT_NEAR(Yaw(left), 0, 1e-4f);
  EXPECT_NEAR(Yaw(right), 0, 1e-4f);
  wave->OpenDoor();
  Run(0.26f);
  EXPECT_NEAR(Yaw(left), 110, 0.01f);
  EXPECT_NEAR(Yaw(right), -110, 0.01f);
  wave->CloseDoor();
  Run(0.3f);
  EXPECT_GT(Yaw(left), 1);
  Run(0.22f);
  EXPECT_NEAR(Yaw(left), 0, 0.01f);
  EXPECT_NEAR(Yaw(right), 0, 0.01f);
}

TEST_F(DinnerDoorStandInTest, OnlyALargeWaveBulgesTheWall) {
  auto* wall = Object("Wall")->AddComponent<WallBlendShape1>();
  wave->spawnAmount = 5;
  Run(1.1f);
  EXPECT_FALSE(wall->canExpand);
  // The size is raised before the second wave becomes ready, because the wall is told at that
  // moment: 5 leaves it flat and 6 bulges it.
  wave->spawnAmount = 6;
  StartDinner();
  Run(2.1f);
  Run(1.1f);
  EXPECT_TRUE(wall->canExpand);
}

}  // namespace
}  // namespace bistro
