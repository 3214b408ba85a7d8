/*
 * Fixes the output of the random generator and of the name generator that draws from it. Some
 * tests compare exact values, so a change in the algorithm, or in how many draws a call uses,
 * shows up at once. Others check ranges, end points and even spread over many draws. The seeds are
 * fixed, so a run repeats exactly and the statistical checks do not fail by chance.
 */
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/name_generator.h"

namespace bistro {
namespace {

TEST(RandomTest, MatchesThePcgReferenceOutput) {
  // First outputs of the PCG32 reference demo for seed 42, stream 54.
  Random random(42);
  const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                          0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t value : expected) EXPECT_EQ(random.NextUInt(), value);
}

TEST(RandomTest, GoldenValuesForAFixedSeed) {
  Random random(2024);
  // One generator runs through this whole test, so each expected value also depends on the calls
  // before it. Reordering the loops or adding a draw changes what follows.
  for (int value : {57, 18, 50, 33, 88}) EXPECT_EQ(random.Range(0, 100), value);
  for (float value : {0.485242099f, 0.507281721f, 0.601993322f}) EXPECT_EQ(random.Value(), value);
  for (float value : {3.88692808f, 1.31891453f, 1.63871098f}) {
    EXPECT_EQ(random.Range(-2.5f, 4.0f), value);
  }
  DiscPoint p = random.InsideUnitCircle();
  EXPECT_EQ(p.x, -0.00550577044f);
  EXPECT_EQ(p.y, 0.191870332f);
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
  Random a(7);
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(a.NextUInt());
  a.Seed(7);
  for (uint32_t value : first) EXPECT_EQ(a.NextUInt(), value);

  Random b(8);
  EXPECT_NE(b.NextUInt(), first[0]);
}

struct IntRangeCase {
  int min;
  int max;
};

TEST(RandomTest, IntRangeStaysInsideAndNeverReturnsMax) {
  // The last two spans do not fit in an int: INT_MIN to INT_MAX is 4294967295 values and -1 to
  // INT_MAX is 2147483648. Computing max - min as int would overflow.
  const std::vector<IntRangeCase> cases = {
      {0, 1},
      {0, 10},
      {-5, 5},
      {-3, -1},
      {INT_MAX - 1, INT_MAX},
      {INT_MIN, INT_MIN + 3},
      {INT_MIN, INT_MAX},
      {-1, INT_MAX},
  };
  Random random(99);
  for (const IntRangeCase& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      seen.insert(v);
    }
    long long span = static_cast<long long>(c.max) - c.min;
    // For at most 10 values, 2000 draws are plenty to meet each one; wider spans are checked for
    // their bounds alone.
    if (span <= 10) {
      EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value turns up";
    }
  }
}

TEST(RandomTest, EmptyIntRangesGiveTheMinimum) {
  Random random(5);
  EXPECT_EQ(random.Range(4, 4), 4);
  // A reversed int range counts as empty and gives its first argument, unlike the float version,
  // which accepts its ends in either order.
  EXPECT_EQ(random.Range(4, 3), 4);
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FloatRangeIncludesBothEndsInEitherOrder) {
  Random random(11);
  for (int i = 0; i < 5000; ++i) {
    float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float r = random.Range(0.1f, 0.7f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.7f);
    float reversed = random.Range(3.0f, -3.0f);
    ASSERT_GE(reversed, -3.0f);
    ASSERT_LE(reversed, 3.0f);
    // The width of this range is twice FLT_MAX, which is infinite as a float, so the result must
    // be worked out without that overflow.
    float huge = random.Range(-FLT_MAX, FLT_MAX);
    ASSERT_TRUE(std::isfinite(huge));
  }
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValueReachesBothEnds) {
  // 1 in 2^24 draws lands on each end; a fixed seed makes this a plain check.
  Random random(3);
  bool zero = false;
  bool one = false;
  // About 1.2 hits are expected for each end in 20 million draws, so success rests on this seed.
  // The loop stops as soon as both are seen.
  for (int i = 0; i < 20'000'000 && !(zero && one); ++i) {
    float v = random.Value();
    zero = zero || v == 0.0f;
    one = one || v == 1.0f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);
}

TEST(RandomTest, InsideUnitCircleCoversTheDiscEvenly) {
  Random random(17);
  const int draws = 40000;
  int inner = 0;
  int quadrant[4] = {};
  for (int i = 0; i < draws; ++i) {
    DiscPoint p = random.InsideUnitCircle();
    float r2 = p.x * p.x + p.y * p.y;
    ASSERT_LE(r2, 1.0f);
    if (r2 < 0.25f) ++inner;  // radius below 0.5 holds a quarter of the area
    // Negative x adds 1 and negative y adds 2, so (-0.3, -0.2) counts in quadrant 3.
    ++quadrant[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
  }
  // Drawing the radius uniformly would put half of the points in the inner circle instead of a
  // quarter.
  EXPECT_NEAR(static_cast<double>(inner) / draws, 0.25, 0.01);
  for (int q : quadrant) EXPECT_NEAR(static_cast<double>(q) / draws, 0.25, 0.01);
}

TEST(NameGeneratorTest, DrawsNamesFromItsListDeterministically) {
  NameGenerator names;
  Random a(2024);
  Random b(2024);
  // Holds views, not copies, so the characters of a name must stay in place while later names are
  // drawn.
  std::set<std::string_view> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string_view name = names.Next(a);
    EXPECT_EQ(name, names.Next(b));
    EXPECT_FALSE(name.empty());
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), NameGenerator::count())
      << "every name turns up and none repeats in the list";
  Random c(2024);
  EXPECT_EQ(names.Next(c), "Zainab");
}

}  // namespace
}  // namespace bistro
