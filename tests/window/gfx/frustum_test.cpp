/*
 * Checks which shapes a frustum built from a projection and a view matrix keeps. One test sets
 * unit shapes, placed and stretched by a model matrix, against known answers; the other checks
 * that mirroring the picture changes no answer for spheres.
 */
#include "window/gfx/frustum.h"

#include <gtest/gtest.h>

namespace bistro::gfx {
namespace {

// A camera at the origin looking down -z, seeing from 1 to 100 metres away,
// 90 degrees wide and high: at 10 m it sees 10 m to each side.
Frustum Camera() {
  return Frustum(Mat4::Perspective(90, 1, 1, 100) * Mat4::LookAt({0, 0, 0}, {0, 0, -1}, Vec3::Up()));
}

TEST(Frustum, ShapesAreKeptUnlessWhollyOutOfSight) {
  const Frustum sight = Camera();
  struct Case {
    const char* what;
    Mat4 model;
    bool visible;
  };
  // A unit shape reaches 0.5 to each side of its centre. At x = 10.4 its near side is at 9.9,
  // inside the edge at 10; at 13 it is at 12.5, outside. The 70 long slab runs from -75 to -5, so
  // its end is in view. The turned slab's far end lies near x = 9.4, z = -20.6, where the view is
  // 20.6 wide to each side.
  const Case cases[] = {
      {"straight ahead", Mat4::Translation({0, 0, -10}), true},
      {"behind the camera", Mat4::Translation({0, 0, 10}), false},
      {"far to the left", Mat4::Translation({-30, 0, -10}), false},
      {"far above", Mat4::Translation({0, 30, -10}), false},
      {"beyond the far plane", Mat4::Translation({0, 0, -200}), false},
      {"a corner just inside the right edge", Mat4::Translation({10.4f, 0, -10}), true},
      {"well past the right edge", Mat4::Translation({13, 0, -10}), false},
      {"a long slab whose middle is out of sight and whose end is in it",
       Mat4::Translation({-40, 0, -10}) * Mat4::Scaling({70, 0.1f, 1}), true},
      {"a long slab beside the view, turned so that its end reaches into it",
       Mat4::Translation({20, 0, -10}) * Mat4::Rotation(Quat::Euler(0, 45, 0)) * Mat4::Scaling({1, 1, 30}), true},
      {"a small shape beside the view", Mat4::Translation({-14, 0, -10}) * Mat4::Scaling({0.5f, 0.5f, 0.5f}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(sight.UnitShapeVisible(c.model), c.visible) << c.what;
}

TEST(Frustum, AMirroredViewSeesTheSameThings) {
  // The play camera mirrors its picture left to right.
  const Mat4 view = Mat4::LookAt({0, 10, 10}, {0, 0, 0}, Vec3::Up());
  const Mat4 projection = Mat4::Perspective(45, 16.0f / 9, 0.3f, 300);
  const Frustum plain(projection * view);
  // Negating x after the projection swaps the left and right sides, so culling must not depend on
  // which is which.
  const Frustum mirrored(Mat4::Scaling({-1, 1, 1}) * projection * view);
  for (float x = -40; x <= 40; x += 2)
    for (float z = -40; z <= 40; z += 2) {
      Vec3 centre{x, 0, z};
      EXPECT_EQ(plain.SphereVisible(centre, 0.5f), mirrored.SphereVisible(centre, 0.5f)) << x << ", " << z;
    }
  // Agreement alone would also hold if both kept everything or nothing, so one visible and one
  // hidden sphere are pinned. The hidden one is behind the camera, which stands at z = 10.
  EXPECT_TRUE(plain.SphereVisible({0, 0, 0}, 0.5f));
  EXPECT_FALSE(plain.SphereVisible({0, 0, 40}, 0.5f));
}

}  // namespace
}  // namespace bistro::gfx
