/*
 * Checks positions, lengths and facings along a path of straight pieces, open or closed into a
 * loop. The fixture builds one L-shaped path on an object moved to x = 10, and the tests switch
 * its loop flag or replace its points before asking again. Answers come back in world space, so
 * expected positions carry that offset.
 */
#include "platform/path/spline_path.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

// A NaN fails these too, since no comparison with it holds.
void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

struct SplinePathTest : ::testing::Test {
  World w;
  SplinePath* path = nullptr;
  void SetUp() override {
    GameObject* o = w.scene.CreateObject("Path");
    o->SetPosition({10, 0, 0});  // points are local to the object
    path = o->AddComponent<SplinePath>();
    // An L: 4 along +z, then 3 along +x; closing it back is 5 more.
    path->points = {{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};
  }
};

TEST_F(SplinePathTest, PositionAtDistanceStopsAtTheEndOrLoopsRound) {
  struct Case {
    bool loop;
    float distance;
    Vec3 expected;  // local
  };
  // On the loop 9.5 is 7 along the L and 2.5 into the closing 5, halfway from (3, 4) back to (0,
  // 0). -2.5 wraps to 12 - 2.5, the same spot, while an open path clamps to 0 and 7.
  const Case cases[] = {
      {false, 0, {0, 0, 0}},     {false, 2, {0, 0, 2}},       {false, 4, {0, 0, 4}},
      {false, 5.5f, {1.5f, 0, 4}}, {false, 7, {3, 0, 4}},     {false, 50, {3, 0, 4}},
      {false, -3, {0, 0, 0}},    {true, 9.5f, {1.5f, 0, 2}},  {true, 12, {0, 0, 0}},
      {true, 14, {0, 0, 2}},     {true, -2.5f, {1.5f, 0, 2}}, {true, 12 * 3 + 5.5f, {1.5f, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.loop ? "loop at " : "open at ") << c.distance);
    path->loop = c.loop;
    ExpectNear(path->PositionAt(c.distance), c.expected + Vec3{10, 0, 0});
  }
}

TEST_F(SplinePathTest, LengthCountsTheClosingPieceOnlyOnALoop) {
  EXPECT_NEAR(path->Length(), 7.0f, 1e-5f);
  path->loop = true;
  EXPECT_NEAR(path->Length(), 12.0f, 1e-5f);
  // Closing the loop adds length but no point.
  EXPECT_EQ(path->pointCount(), 3);
  ExpectNear(path->Point(2), {13, 0, 4});
}

TEST_F(SplinePathTest, RotationFacesAlongThePieceUnderTheWalker) {
  struct Case {
    bool loop;
    float distance;
    Vec3 forward;
  };
  // The closing piece runs by (-3, -4) over a length of 5, hence (-0.6, -0.8).
  const Case cases[] = {
      {false, 1, {0, 0, 1}},  {false, 6, {1, 0, 0}},
      {false, 30, {1, 0, 0}},  // stopped at the end, still facing the way it came
      {true, 10, {-0.6f, 0, -0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance);
    path->loop = c.loop;
    ExpectNear(path->RotationAt(c.distance) * Vec3::Forward(), c.forward);
  }
}

TEST_F(SplinePathTest, RepeatedPointsAndTinyPathsStayFinite) {
  // The repeats make pieces of length zero at both ends, where dividing by the length would break
  // down.
  path->points = {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}};
  ExpectNear(path->PositionAt(1), {10, 0, 1});
  ExpectNear(path->PositionAt(9), {10, 0, 2});
  // The last piece has no direction, so the facing comes from the one before it.
  ExpectNear(path->RotationAt(9) * Vec3::Forward(), {0, 0, 1});
  path->points = {{1, 0, 1}};
  EXPECT_EQ(path->Length(), 0.0f);
  ExpectNear(path->PositionAt(3), {11, 0, 1});
  // With no points left, the object's own position is the answer.
  path->points.clear();
  ExpectNear(path->PositionAt(3), {10, 0, 0});
}

}  // namespace
}  // namespace bistro
