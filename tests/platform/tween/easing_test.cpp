/*
 * Checks the easing curves as plain functions from progress to eased value, with no World or tween
 * involved. The list of curves feeds the tests of what all of them share: exact ends, clamping and
 * names that can be looked up again. Single values and the size of the overshoot are checked
 * against numbers worked out by hand.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bistro {
namespace {

// Kept by hand: a curve missing here is left out of the end point and name tests.
constexpr Ease kAll[] = {Ease::Linear, Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad,
                         Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutCubic,
                         Ease::InBack, Ease::OutBack, Ease::InOutBack};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EnumName(e)));
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << "progress before the start clamps";
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << "progress past the end clamps";
  }
}

TEST(EasingTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InQuad is t * t, and OutQuad is its mirror image, 1 - (1 - t) * (1 - t), so 0.5 gives 0.25 and
  // 0.75. With s = 1.70158, InBack is t * t * ((s + 1) * t - s), which at 0.5 is 0.25 * (1.35079 -
  // 1.70158) = -0.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::OutCubic, 0.5f, 0.875f},
      // Back: 1.70158 overshoot.
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EnumName(c.ease) << " at " << c.t;
  }
}

TEST(EasingTest, BackCurvesOvershootOnTheirSideOnly) {
  float lowest = 0, highest = 0;
  for (int i = 0; i <= 100; ++i) {
    float t = static_cast<float>(i) / 100.0f;
    lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    highest = std::max(highest, Evaluate(Ease::OutBack, t));
    EXPECT_LE(Evaluate(Ease::InBack, t), 1.0f);
    EXPECT_GE(Evaluate(Ease::OutBack, t), 0.0f);
  }
  // InBack is lowest near t = 0.42 and OutBack mirrors it near 0.58, so steps of 0.01 come close
  // enough for this tolerance.
  EXPECT_NEAR(lowest, -0.1f, 0.002f) << "the customary 10% dip";
  EXPECT_NEAR(highest, 1.1f, 0.002f);
}

TEST(EasingTest, NamesRoundTripForAuthoredFields) {
  for (Ease e : kAll) {
    // Were two curves to share a name, the lookup could return only one of their values, and the
    // other curve would fail below.
    const EnumEntry* entry = EnumInfoOf<Ease>().Find(EnumName(e));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, static_cast<int>(e));
  }
}

}  // namespace
}  // namespace bistro
