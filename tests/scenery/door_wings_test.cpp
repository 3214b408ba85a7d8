#include "scenery/door_wings.h"

#include <gtest/gtest.h>

#include "testkit/world_kit.h"

namespace bistro {
namespace {

struct DoorWingsTest : ::testing::Test, testkit::WorldKit {
  using WorldKit::Run;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  DoorWings wings;

  void SetUp() override {
    Start();
    left = Object("Left");
    right = Object("Right");
  }
  static float Yaw(const GameObject* o) {
    float y = o->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

// A large wave rattles the door once per wave; a second rattle asked for
// while one runs takes its place rather than fighting it from mid-swing.
TEST_F(DoorWingsTest, ARattleAskedForAgainReplacesTheOneRunning) {
  wings.Rattle(w.tweens, left, right);
  Run(0.1f);
  wings.Rattle(w.tweens, left, right);
  EXPECT_EQ(w.tweens.activeCount(), 2u) << "one sequence a wing";
  Run(0.25f);
  EXPECT_NEAR(Yaw(left), DoorWings::kRattleAngle, 0.1f) << "the new swing starts from straight";
  EXPECT_NEAR(Yaw(right), -DoorWings::kRattleAngle, 0.1f);
  wings.Still(w.tweens, left, right);
  EXPECT_EQ(w.tweens.activeCount(), 0u);
  EXPECT_EQ(Yaw(left), 0);
  EXPECT_EQ(Yaw(right), 0);
}

// A door authored with one wing, or none, swings what it has.
TEST_F(DoorWingsTest, AMissingWingIsLeftOut) {
  wings.Rattle(w.tweens, nullptr, right);
  EXPECT_EQ(w.tweens.activeCount(), 1u);
  wings.Still(w.tweens, nullptr, right);
  DoorWings::Open(w.tweens, left, nullptr);
  DoorWings::Close(w.tweens, nullptr, nullptr);
  Run(0.26f);
  EXPECT_NEAR(Yaw(left), DoorWings::kOpenAngle, 0.01f);
  EXPECT_EQ(Yaw(right), 0);
  EXPECT_EQ(w.tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace bistro
