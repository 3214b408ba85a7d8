#include "dining/customers/costumer_fat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"

namespace bistro {
namespace {

constexpr float kDt = 1 / 64.0f;

struct CostumerFatTest : ::testing::Test {
  World w;
  CostumerFat* fat = nullptr;
  SkinnedMesh* mesh = nullptr;

  void SetUp() override {
    w.scene.BeginLoading();
    GameObject* belly = w.scene.CreateObject("Belly");
    mesh = belly->AddComponent<SkinnedMesh>();
    mesh->blendShapeWeights = {0};
    fat = belly->AddComponent<CostumerFat>();
    fat->fatSphere = mesh;
    w.Boot();
    w.Frame(kDt);
  }
  void Run(float seconds) {
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) w.Frame(kDt);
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
  fat->gameObject().SetActive(true);
  Run(1.0f);
  EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 0) << "the stopped growth does not come back";
}

}  // namespace
}  // namespace bistro
