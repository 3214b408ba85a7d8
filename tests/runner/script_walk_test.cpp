#include "runner/script_walk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runner/walk_fixture.h"

namespace bistro {
namespace {

using testing::WalkScene;

struct Outcome {
  WalkStep step = WalkStep::Walking;
  long long frames = 0;
  std::string failure;
};

// Steps the walk before every frame, as the script's player does.
Outcome Walk(WalkScene& s, float x, float z, float tolerance, double frameTime, long long limit = 10000) {
  StickWalk walk;
  Outcome o;
  EXPECT_TRUE(walk.Begin(s.world, x, z, tolerance, 0, o.failure)) << o.failure;
  for (; o.frames < limit; ++o.frames) {
    o.step = walk.Step(s.world, static_cast<double>(o.frames) * frameTime, o.failure);
    if (o.step != WalkStep::Walking) break;
    s.world.Frame(static_cast<float>(frameTime));
  }
  return o;
}

// Straight, slanted, with a tolerance far below a frame's step, at 30 frames
// a second, and with a cook so fast that a full push would jump over the
// tolerance: every walk ends within it, about as soon as the distance allows.
TEST(StickWalkTest, TheStickAloneBringsTheCookWithinTheTolerance) {
  struct Case {
    float x, z, tolerance;
    double frameTime;
    float speed;
  };
  const Case cases[] = {
      {0, -5, 0.15f, 1.0 / 60, 5}, {3, 4, 0.15f, 1.0 / 60, 5},  {-2, 7.3f, 0.01f, 1.0 / 60, 5},
      {6, -1, 0.15f, 1.0 / 30, 5}, {4, -4, 0.15f, 1.0 / 30, 20}, {-5, 0, 0.05f, 0.1, 7.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z) + " at " + std::to_string(c.speed) + " m/s");
    WalkScene s(c.speed);
    const float distance = s.FloorDistance(c.x, c.z);
    const Outcome o = Walk(s, c.x, c.z, c.tolerance, c.frameTime);
    ASSERT_EQ(o.step, WalkStep::Arrived) << o.failure;
    EXPECT_LE(s.FloorDistance(c.x, c.z), c.tolerance);
    const double fewest = std::ceil((distance - c.tolerance) / (c.speed * c.frameTime));
    EXPECT_GE(o.frames, fewest);
    EXPECT_LE(o.frames, fewest + 2);
    EXPECT_EQ(s.stick->Horizontal(), 0);
    EXPECT_EQ(s.stick->Vertical(), 0);
  }
}

TEST(StickWalkTest, AWalkToWhereTheCookStandsArrivesAtOnce) {
  WalkScene s;
  const Outcome o = Walk(s, 0.1f, 0, 0.15f, 1.0 / 60);
  EXPECT_EQ(o.step, WalkStep::Arrived);
  EXPECT_EQ(o.frames, 0);
  EXPECT_EQ(s.cook->position(), (Vec3{0, 0, 0}));
}

// Pushing the stick up walks towards -z: the cook faces the way it goes, as
// under a thumb, and nothing but the stick moved it.
TEST(StickWalkTest, OnlyTheStickIsTouched) {
  WalkScene s;
  StickWalk walk;
  std::string failure;
  ASSERT_TRUE(walk.Begin(s.world, 0, -5, 0.15f, 0, failure));
  EXPECT_EQ(walk.Step(s.world, 0, failure), WalkStep::Walking);
  EXPECT_FLOAT_EQ(s.stick->Horizontal(), 0);
  EXPECT_FLOAT_EQ(s.stick->Vertical(), 1);
  EXPECT_EQ(s.cook->position(), (Vec3{0, 0, 0}));
  s.world.Frame(1 / 60.0f);
  EXPECT_NEAR(s.cook->position().z, -5 / 60.0f, 1e-4f);
}

// A wall in the way, or a cook that cannot move: the walk gives up once the
// cook has got no nearer for a while, lets go of the stick and says where the
// cook stands.
TEST(StickWalkTest, ACookThatGetsNoNearerFailsSayingWhereItStands) {
  WalkScene s;
  const Outcome wall = Walk(s, 0, -12, 0.15f, 1.0 / 60);
  ASSERT_EQ(wall.step, WalkStep::Failed);
  const Vec3 p = s.cook->position();
  EXPECT_NEAR(p.z, -7.02f, 0.01f);  // the capsule and its skin against the wall's face at -7.5
  EXPECT_EQ(wall.failure, "got no nearer in 2 s: the player stands at (0, 0, " + script_text::Num(p.z) + "), " +
                              script_text::Num(12 + p.z) + " from (0, -12)");
  // About 1.4 s to the wall, then 2 s against it.
  EXPECT_NEAR(static_cast<double>(wall.frames) / 60, 1.42 + 2, 0.1);
  EXPECT_EQ(s.stick->Vertical(), 0);

  s.Hold();
  const Outcome held = Walk(s, 5, -5, 0.15f, 1.0 / 60);
  ASSERT_EQ(held.step, WalkStep::Failed);
  EXPECT_EQ(held.frames, 120);
  EXPECT_EQ(s.cook->position(), p);
}

TEST(StickWalkTest, WithoutAStickOrACookThereIsNoWalk) {
  WalkScene s;
  StickWalk walk;
  std::string failure;
  s.world.scene.FindByPath("World/Stick")->SetActive(false);
  EXPECT_FALSE(walk.Begin(s.world, 1, 1, 0.15f, 0, failure));
  EXPECT_EQ(failure, "no active Joystick in the scene");
  s.world.scene.FindByPath("World/Stick")->SetActive(true);
  ASSERT_TRUE(walk.Begin(s.world, 0, -5, 0.15f, 0, failure));
  s.cook->SetActive(false);
  EXPECT_EQ(walk.Step(s.world, 0.5, failure), WalkStep::Failed);
  EXPECT_EQ(failure, "no active object is tagged \"Player\"");
}

}  // namespace
}  // namespace bistro
