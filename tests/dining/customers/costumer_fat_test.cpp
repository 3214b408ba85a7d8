/*
 * Checks how a belly's blend shape weight grows over time and how a reset cuts that short.
 * ChangeScale starts the growth, and the frames played by Run carry it on.
 */
#include "dining/customers/costumer_fat.h"

#include <gtest/gtest.h>

#include "testkit/world_kit.h"

namespace bistro {
namespace {

struct CostumerFatTest : ::testing::Test, testkit::WorldKit {
  // A frame of 1/64 s is exact in binary, so half a second is 32 frames with no rounding drift.
  CostumerFatTest() : WorldKit(1 / 64.0f) {}
  using WorldKit::Run;

  CostumerFat* fat = nullptr;
  SkinnedMesh* mesh = nullptr;

  void SetUp() override {
    Load();
    GameObject* belly = Object("Belly");
    mesh = belly->AddComponent<SkinnedMesh>();
    // The mesh needs a weight at index 0, the one the tests read.
    mesh->blendShapeWeights = {0};
    fat = belly->AddComponent<CostumerFat>();
    fat->fatSphere = mesh;
    Start();
  }
};

TEST_F(CostumerFatTest, GrowsForASecondThenBouncesFromEightyToFull) {
  fat->ChangeScale();
  EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 1, 1) << "the first step is taken at once";
  Run(0.5f);
  EXPECT_NEAR(mesh->GetBlendShapeWeight(0), 50, 2);
  Run(0.5f);
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 80) << "a second in, the bounce";
  EXPECT_EQ(fat->blendCapasity, 80);
  // Eight frames, enough for the bounce to climb from 80 back to 100.
  Run(0.125f);
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 100);
  EXPECT_EQ(fat->blendCapasity, 100);
}

TEST_F(CostumerFatTest, ResetStopsTheGrowthAndHidesTheBelly) {
  fat->ChangeScale();
  Run(0.5f);
  fat->ResetScale();
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 0);
  EXPECT_FALSE(fat->gameObject().activeSelf());
  // Active again, so a growth that had survived the reset would have a second in which to show.
  fat->gameObject().SetActive(true);
  Run(1.0f);
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 0) << "the stopped growth does not come back";
}

}  // namespace
}  // namespace bistro
