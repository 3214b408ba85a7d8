/*
 * Checks how a CameraBrain picks among the VirtualCamera components of its own world and how it
 * blends from one to the next. The fixture owns one World that holds the brain, and the tests add
 * cameras to the same scene. ActiveCamera() can be asked straight after a change with no frame in
 * between, while the active name and the blend state are checked after Frames(), which moves time
 * on by 0.1 seconds a frame.
 */
#include "platform/present/cameras.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  VirtualCamera& MakeCamera(const char* name, int priority) {
    auto* cam = world_.scene.CreateObject(name)->AddComponent<VirtualCamera>();
    cam->SetPriority(priority);
    return *cam;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(0.1f);
  }

  World world_;
  // Has to stay below world_: members are initialised in declaration order, and this initialiser
  // already creates an object in world_.scene.
  CameraBrain& brain_ = *world_.scene.CreateObject("Main Camera")->AddComponent<CameraBrain>();
};

TEST_F(CameraTest, TheHighestPriorityLiveCameraIsActive) {
  EXPECT_EQ(brain_.ActiveCamera(), nullptr);
  VirtualCamera& player = MakeCamera("PlayerCam", 10);
  VirtualCamera& shot = MakeCamera("UpgradeCam", 9);
  EXPECT_EQ(brain_.ActiveCamera(), &player);

  shot.SetPriority(11);
  EXPECT_EQ(brain_.ActiveCamera(), &shot);
  shot.SetEnabled(false);
  EXPECT_EQ(brain_.ActiveCamera(), &player);
  shot.SetEnabled(true);
  shot.gameObject().SetActive(false);
  EXPECT_EQ(brain_.ActiveCamera(), &player);
}

TEST_F(CameraTest, AmongEqualPrioritiesTheLastActivatedOrReprioritisedWins) {
  VirtualCamera& a = MakeCamera("A", 10);
  VirtualCamera& b = MakeCamera("B", 10);
  EXPECT_EQ(brain_.ActiveCamera(), &b);

  // Both cameras keep priority 10, so turning a off and on is enough to make it the latest
  // activation and put it ahead of b.
  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  EXPECT_EQ(brain_.ActiveCamera(), &a);

  b.SetPriority(9);
  b.SetPriority(10);
  EXPECT_EQ(brain_.ActiveCamera(), &b);

  a.SetPriority(10);  // no change, no fresh activation
  EXPECT_EQ(brain_.ActiveCamera(), &b);
}

TEST_F(CameraTest, ACameraOfAnotherWorldIsNotSeen) {
  VirtualCamera& mine = MakeCamera("Mine", 10);
  {
    World other;
    other.scene.CreateObject("Theirs")->AddComponent<VirtualCamera>()->SetPriority(50);
    // Asked while both worlds are alive: priority 50 would win if cameras were shared between
    // worlds. The second check repeats the question after the other world is gone.
    world_.MakeCurrent();
    EXPECT_EQ(brain_.ActiveCamera(), &mine);
  }
  EXPECT_EQ(brain_.ActiveCamera(), &mine);
}

TEST_F(CameraTest, AChangeOfLiveCameraBlendsForTheDefaultBlend) {
  brain_.defaultBlend = 1;
  MakeCamera("PlayerCam", 10);
  VirtualCamera& shot = MakeCamera("ThiefCam", 9);
  Frames(1);
  EXPECT_EQ(brain_.activeCameraName(), "PlayerCam");
  EXPECT_FALSE(brain_.IsBlending());  // the first camera is a cut

  shot.SetPriority(11);
  Frames(1);
  EXPECT_EQ(brain_.activeCameraName(), "ThiefCam");
  EXPECT_TRUE(brain_.IsBlending());
  // A change of default blend mid-way leaves the running blend alone.
  brain_.defaultBlend = 5;
  // The frame that switches starts the blend at its full 1 second, so nine more frames leave 0.1
  // and the tenth ends it.
  Frames(9);
  EXPECT_TRUE(brain_.IsBlending());
  EXPECT_NEAR(brain_.blendTimeLeft(), 0.1f, 1e-4f);
  Frames(1);
  EXPECT_FALSE(brain_.IsBlending());
  EXPECT_EQ(brain_.lastBlendDuration(), 1.0f);
}

TEST_F(CameraTest, AZeroDefaultBlendIsACut) {
  brain_.defaultBlend = 0;
  MakeCamera("PlayerCam", 10);
  VirtualCamera& promo = MakeCamera("PromotionCam", 9);
  Frames(1);
  promo.SetPriority(11);
  Frames(1);
  EXPECT_EQ(brain_.activeCameraName(), "PromotionCam");
  EXPECT_FALSE(brain_.IsBlending());
}

TEST_F(CameraTest, ASwitchDuringABlendStartsAFreshBlend) {
  brain_.defaultBlend = 1;
  VirtualCamera& player = MakeCamera("PlayerCam", 10);
  VirtualCamera& shot = MakeCamera("Shot", 9);
  Frames(1);
  shot.SetPriority(11);
  // The first of these frames starts the blend and the other four use 0.4 seconds, leaving 0.6.
  // The switch back must restart from the full second, not carry on from 0.6.
  Frames(5);
  shot.SetPriority(9);
  Frames(1);
  EXPECT_EQ(brain_.ActiveCamera(), &player);
  EXPECT_TRUE(brain_.IsBlending());
  EXPECT_NEAR(brain_.blendTimeLeft(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace bistro
