#include "platform/physics/floor_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace bistro {
namespace {

// Boxes small and large, some far out or not finite, drifting, jumping and
// leaving: a query never misses a box whose bounds meet the region, and
// names each box at most once.
TEST(FloorGridTest, AQueryMeetsEveryBoxItsRegionTouches) {
  uint32_t seed = 4242;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  FloorGrid grid(4.0f);
  std::vector<Bounds> boxes(150);
  std::vector<bool> filed(boxes.size(), false);
  auto make = [&](std::size_t i) {
    Vec3 c{rnd(-40, 40), rnd(-2, 2), rnd(-40, 40)};
    Vec3 e{rnd(0.1f, 3), rnd(0.1f, 3), rnd(0.1f, 3)};
    if (i % 25 == 0) e = {60, 1, 60};  // covers far too many cells
    if (i % 37 == 0) c.x = std::numeric_limits<float>::quiet_NaN();
    if (i % 41 == 0) c.z = 1e9f;
    return Bounds::FromCenterExtents(c, e);
  };
  for (int step = 0; step < 200; ++step) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (step > 0 && rnd(0, 1) > 0.2f) continue;
      const float r = rnd(0, 1);
      if (r < 0.1f && filed[i]) {
        grid.Remove(static_cast<uint32_t>(i));
        filed[i] = false;
        continue;
      }
      if (r < 0.5f || !filed[i]) boxes[i] = make(i);
      else boxes[i] = {boxes[i].min + Vec3{rnd(-1, 1), 0, rnd(-1, 1)}, boxes[i].max + Vec3{rnd(-1, 1), 0, rnd(-1, 1)}};
      grid.Place(static_cast<uint32_t>(i), grid.SpanOf(boxes[i]));
      filed[i] = true;
    }
    for (int q = 0; q < 10; ++q) {
      Bounds region = Bounds::FromCenterExtents({rnd(-45, 45), 0, rnd(-45, 45)}, {rnd(0.1f, 8), 3, rnd(0.1f, 8)});
      if (q == 9) region = Bounds::FromCenterExtents({0, 0, 0}, {500, 3, 500});
      std::multiset<uint32_t> met;
      grid.Query(grid.SpanOf(region), [&](uint32_t id) { met.insert(id); });
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto id = static_cast<uint32_t>(i);
        ASSERT_LE(met.count(id), 1u) << "step " << step;
        if (!filed[i]) {
          ASSERT_EQ(met.count(id), 0u) << "a removed box at step " << step;
          continue;
        }
        // Bounds with a NaN meet nothing by comparison; they are met anyway.
        const Bounds& b = boxes[i];
        const bool touches = b.min.x <= region.max.x && region.min.x <= b.max.x && b.min.z <= region.max.z &&
                             region.min.z <= b.max.z;
        if (touches) {
          ASSERT_EQ(met.count(id), 1u) << "box " << i << " missed at step " << step;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bistro
