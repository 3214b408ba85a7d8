/*
 * Checks the layout of a canvas rect from its parent, anchors, pivot, position and size, with y
 * growing upwards. The result is in the same coordinates as the parent, so it can serve as the
 * parent of the next rect.
 */
#include "window/overlay.h"

#include <gtest/gtest.h>

namespace bistro {
namespace {

TEST(Overlay, RectsAreLaidOutByAnchorsPivotAndSize) {
  const CanvasRect screen{0, 0, 1080, 1920};
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    CanvasRect expected;
  };
  // The size is added to the span between the anchors: stretched over 1080 with a size of -40, the
  // rect is 1040 wide. The money counter's pivot is at 1920 - 80 = 1840, and half of its 90 on
  // each side gives 1795 to 1885.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 590, 985}},
      {"the money counter: top centre, 80 down",
       {0.5f, 1},
       {0.5f, 1},
       {0.5f, 0.5f},
       {0, -80},
       {260, 90},
       {410, 1795, 670, 1885}},
      {"stretched across the width, 20 in from each side",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 10},
       {-40, 100},
       {20, 10, 1060, 110}},
      {"pivot at the top: the rect hangs below its position",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 1},
       {0, 0},
       {600, 400},
       {240, 560, 840, 960}},
  };
  for (const Case& c : cases) {
    CanvasRect r = LayoutRect(screen, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    EXPECT_FLOAT_EQ(r.x0, c.expected.x0) << c.what;
    EXPECT_FLOAT_EQ(r.y0, c.expected.y0) << c.what;
    EXPECT_FLOAT_EQ(r.x1, c.expected.x1) << c.what;
    EXPECT_FLOAT_EQ(r.y1, c.expected.y1) << c.what;
  }
}

TEST(Overlay, AChildIsLaidOutInsideItsParent) {
  CanvasRect parent = LayoutRect({0, 0, 1080, 1920}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -80}, {260, 90});
  // The parent's centre is (540, 1840), so the icon's centre is at 450 and its left edge at 415.
  CanvasRect icon = LayoutRect(parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-90, 0}, {70, 70});
  EXPECT_FLOAT_EQ(icon.x0, 540 - 90 - 35);
  EXPECT_FLOAT_EQ(icon.y0, 1840 - 35);
}

}  // namespace
}  // namespace bistro
