/*
 * Checks overlap, closest points, bounds and push-out of spheres, capsules and oriented boxes
 * against distances worked out by hand. The overlap tests each build a table of named cases and
 * pass it to one checker, which tries every pair in both orders. Many cases come in twos, one just
 * touching and one about a hundredth of a unit further off, so a wrong radius, axis or clamp flips
 * a result. The tests for closest points, bounds and push-out compare returned vectors within a
 * tolerance instead. Nothing is shared between tests but the small shape builders and one
 * constant.
 */
#include "platform/physics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bistro {
namespace {

// Half the diagonal of a 2 by 2 square: how far a box with half extents of 1 reaches along a world
// axis once turned 45 degrees.
const float kRoot2 = std::sqrt(2.0f);

// Takes half extents, so {1, 1, 1} is a cube 2 units wide. The rotation comes last here but second
// in MakeObb.
Obb Box(Vec3 c, Vec3 half, Quat q = Quat::Identity()) { return MakeObb(c, q, half); }
// halfSegment leaves out the round caps: with 1 and 0.5 the core runs from y -1 to 1 and the whole
// capsule from -1.5 to 1.5.
Capsule Upright(Vec3 c, float halfSegment, float r) {
  return {c - Vec3::Up() * halfSegment, c + Vec3::Up() * halfSegment, r};
}

struct Case {
  std::string what;
  Shape a, b;
  bool overlap;
};

// The answer must not depend on argument order, so each pair is tried both ways. EXPECT rather
// than ASSERT lets the rest of the table run after a failure.
void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(GeometryTest, SphereAgainstSphereAndBox) {
  const Obb unit = Box({}, {1, 1, 1});
  const Quat turned = Quat::AngleAxis(45, Vec3::Up());
  // Exact contact counts as overlap: radii 1 and 0.5 meet at distance 1.5. For the corner cases, a
  // centre at (1.6, 1.6) is 0.6 * sqrt(2) = 0.85 from the corner (1, 1), beyond a radius of 0.8.
  // The turned box has its corner at x = 1.414, leaving 0.586 to a centre at x = 2, so 0.5 misses
  // and 0.6 reaches.
  CheckCases({
      {"spheres touching", Sphere{{0, 0, 0}, 1}, Sphere{{1.5f, 0, 0}, 0.5f}, true},
      {"spheres apart", Sphere{{0, 0, 0}, 1}, Sphere{{1.51f, 0, 0}, 0.5f}, false},
      {"sphere touching a face", Sphere{{2, 0, 0}, 1}, unit, true},
      {"sphere off a face", Sphere{{2.01f, 0, 0}, 1}, unit, false},
      {"sphere inside the box", Sphere{{0.2f, 0, 0}, 0.1f}, unit, true},
      // Bounds overlap but the corner is out of reach: not an AABB test.
      {"sphere off a corner", Sphere{{1.6f, 1.6f, 0}, 0.8f}, unit, false},
      {"sphere on a corner", Sphere{{1.5f, 1.5f, 0}, 0.72f}, unit, true},
      {"turned box, corner out of reach", Sphere{{2, 0, 0}, 0.5f}, Box({}, {1, 1, 1}, turned), false},
      {"turned box, corner reached", Sphere{{2, 0, 0}, 0.6f}, Box({}, {1, 1, 1}, turned), true},
  });
}

TEST(GeometryTest, CapsuleAgainstSphereAndCapsule) {
  const Capsule upright = Upright({}, 1, 0.5f);
  // Passes the upright capsule at x = 0.9, exactly the sum of the radii 0.5 and 0.4. The nearest
  // points lie inside both segments, so testing end points alone would miss the contact.
  const Capsule alongZ{{0.9f, 0, -2}, {0.9f, 0, 2}, 0.4f};
  const Capsule alongX{{-1, 0, 0}, {1, 0, 0}, 0.3f};
  CheckCases({
      {"sphere touching the side", Sphere{{1, 0.5f, 0}, 0.5f}, upright, true},
      {"sphere off the side", Sphere{{1.01f, 0.5f, 0}, 0.5f}, upright, false},
      {"sphere touching the cap", Sphere{{0, 2, 0}, 0.5f}, upright, true},
      {"sphere off the cap", Sphere{{0, 2.01f, 0}, 0.5f}, upright, false},
      {"side by side, touching", upright, Upright({1, 0.3f, 0}, 1, 0.5f), true},
      {"side by side, apart", upright, Upright({1.01f, 0.3f, 0}, 1, 0.5f), false},
      {"end to end, touching", upright, Upright({0, 3, 0}, 1, 0.5f), true},
      {"end to end, apart", upright, Upright({0, 3.01f, 0}, 1, 0.5f), false},
      {"crossing, touching", upright, alongZ, true},
      {"crossing, apart", upright, Capsule{{0.91f, 0, -2}, {0.91f, 0, 2}, 0.4f}, false},
      {"skew, middle of both", alongX, Capsule{{0, -1, 0.59f}, {0, 1, 0.59f}, 0.3f}, true},
      {"skew, middle of both, apart", alongX, Capsule{{0, -1, 0.61f}, {0, 1, 0.61f}, 0.3f}, false},
  });
}

TEST(GeometryTest, CapsuleAgainstBox) {
  const Obb unit = Box({}, {1, 1, 1});
  const Obb turned30 = Box({}, {1, 1, 1}, Quat::AngleAxis(30, Vec3::Up()));
  const Obb turned45 = Box({}, {1, 1, 1}, Quat::AngleAxis(45, Vec3::Up()));
  // Runs parallel to a box edge, 0.3 * sqrt(2) = 0.424 away from it: a radius of 0.4 falls short
  // and 0.45 reaches.
  const Capsule alongEdge{{1.3f, 1.3f, -2}, {1.3f, 1.3f, 2}, 0.4f};
  CheckCases({
      {"beside a face, touching", Upright({1.5f, 0, 0}, 0.5f, 0.5f), unit, true},
      {"beside a face, apart", Upright({1.51f, 0, 0}, 0.5f, 0.5f), unit, false},
      {"along an edge, out of reach", alongEdge, unit, false},
      {"along an edge, reached", Capsule{alongEdge.a, alongEdge.b, 0.45f}, unit, true},
      // Both ends outside, the middle runs through the box.
      {"through the box", Capsule{{-3, 0, 0}, {3, 0, 0}, 0.1f}, unit, true},
      {"cap over a turned box", Upright({0, 2.5f, 0}, 1, 0.5f), turned30, true},
      {"cap above a turned box", Upright({0, 2.51f, 0}, 1, 0.5f), turned30, false},
      {"beside a turned box's corner", Upright({kRoot2 + 0.49f, 0, 0}, 1, 0.5f), turned45, true},
      {"off a turned box's corner", Upright({kRoot2 + 0.51f, 0, 0}, 1, 0.5f), turned45, false},
  });
}

TEST(GeometryTest, BoxAgainstBox) {
  const Obb unit = Box({}, {1, 1, 1});
  const Quat turned = Quat::AngleAxis(45, Vec3::Up());
  // Two ridges crossing at right angles: only the cross product of the two
  // edges separates them.
  const Obb ridgeZ = Box({}, {1, 1, 1}, Quat::AngleAxis(45, Vec3::Forward()));
  // Each ridge rises or hangs sqrt(2) from its box's centre, so the two meet when the centres are
  // 2 * sqrt(2) apart in y. Just beyond that, the centres are about 2.01 apart along a slanted
  // face normal while the boxes' reaches there add up to 2.71, so face normals alone would report
  // an overlap.
  auto ridgeX = [](float y) { return Box({0, y, 0}, {1, 1, 1}, Quat::AngleAxis(45, Vec3::Right())); };
  CheckCases({
      {"faces touching", unit, Box({2, 0, 0}, {1, 1, 1}), true},
      {"faces apart", unit, Box({2.01f, 0, 0}, {1, 1, 1}), false},
      {"one inside the other", unit, Box({0.1f, 0, 0}, {0.2f, 0.2f, 0.2f}), true},
      {"turned corner into a face", unit, Box({1 + kRoot2 - 0.01f, 0, 0}, {1, 1, 1}, turned), true},
      {"turned corner short of a face", unit, Box({1 + kRoot2 + 0.01f, 0, 0}, {1, 1, 1}, turned), false},
      {"crossing ridges touching", ridgeZ, ridgeX(2 * kRoot2 - 0.01f), true},
      {"crossing ridges apart", ridgeZ, ridgeX(2 * kRoot2 + 0.01f), false},
  });
}

TEST(GeometryTest, ClosestPointsAndBounds) {
  Vec3 c1, c2;
  // The segments cross at right angles when seen from above, one unit apart in y, so both answers
  // are interior points at x = 0.5, z = 0.
  ClosestPointsOnSegments({-1, 0, 0}, {1, 0, 0}, {0.5f, 1, -1}, {0.5f, 1, 1}, c1, c2);
  EXPECT_TRUE(Near(c1, {0.5f, 0, 0})) << "interior of both";
  EXPECT_TRUE(Near(c2, {0.5f, 1, 0}));
  // Parallel segments have no single crossing to solve for; here the answer must come out clamped
  // to the facing ends.
  ClosestPointsOnSegments({0, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 5, 0}, c1, c2);
  EXPECT_TRUE(Near(c1, {0, 1, 0})) << "collinear, end to end";
  EXPECT_TRUE(Near(c2, {0, 3, 0}));

  Vec3 onSegment;
  // The segment runs parallel to the face x = 1 at x = 3, so the squared distance is 2 * 2 = 4.
  // Every point with y from -1 to 1 is equally near, which is why y is checked as a range.
  float d2 = SegmentObbDistanceSq({3, -5, 0}, {3, 5, 0}, Box({}, {1, 1, 1}), &onSegment);
  EXPECT_NEAR(d2, 4.0f, 1e-4f);
  EXPECT_NEAR(onSegment.x, 3.0f, 1e-4f);
  EXPECT_LE(std::fabs(onSegment.y), 1.0f + 1e-3f) << "a point level with the face";

  Bounds b = BoundsOf(Box({1, 0, 0}, {1, 1, 1}, Quat::AngleAxis(45, Vec3::Up())));
  EXPECT_TRUE(Near(b.min, {1 - kRoot2, -1, -kRoot2}));
  EXPECT_TRUE(Near(b.max, {1 + kRoot2, 1, kRoot2}));
  // The radius widens the bounds on all axes, beyond the ends too: y from 0 to 2 becomes -0.5 to
  // 2.5.
  Bounds cap = BoundsOf(Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f});
  EXPECT_TRUE(Near(cap.min, {-0.5f, -0.5f, -0.5f}));
  EXPECT_TRUE(Near(cap.max, {0.5f, 2.5f, 0.5f}));
}

TEST(GeometryTest, DepenetrateFindsTheShortestWayOut) {
  // Receives the move that takes the first shape out of the second. Unlike Overlap, which counts
  // this same grazing pair as touching, Depenetrate returns false at zero depth.
  Vec3 push;
  // Grazing the face of a box: nothing to do.
  EXPECT_FALSE(Depenetrate(Upright({1.5f, 0, 0}, 0.5f, 0.5f), Box({}, {1, 1, 1}), push));

  // The capsule's side reaches x = 0.8, which is 0.2 inside the face at x = 1.
  ASSERT_TRUE(Depenetrate(Upright({1.3f, 0, 0}, 0.5f, 0.5f), Box({}, {1, 1, 1}), push));
  EXPECT_TRUE(Near(push, {0.2f, 0, 0}));

  // Core inside the box, nearer its +z face.
  ASSERT_TRUE(Depenetrate(Upright({0, 0, 0.8f}, 0.2f, 0.5f), Box({}, {2, 2, 1}), push));
  // With the core itself inside, the push covers the 0.2 left to the face at z = 1 plus the radius
  // of 0.5.
  EXPECT_TRUE(Near(push, {0, 0, 0.7f}));

  // The radii add up to 1 and the centres are 0.8 apart, so the capsule moves 0.2 away from the
  // sphere.
  ASSERT_TRUE(Depenetrate(Upright({0, 0, 0}, 1, 0.5f), Sphere{{0.8f, 0, 0}, 0.5f}, push));
  EXPECT_TRUE(Near(push, {-0.2f, 0, 0}));

  // Parallel cores 0.6 apart need 1, which leaves a push of 0.4 towards +z.
  ASSERT_TRUE(Depenetrate(Upright({0, 0, 0}, 1, 0.5f), Upright({0, 0, -0.6f}, 1, 0.5f), push));
  EXPECT_TRUE(Near(push, {0, 0, 0.4f}));
}

}  // namespace
}  // namespace bistro
