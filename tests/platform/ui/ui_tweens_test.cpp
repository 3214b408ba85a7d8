/*
 * Checks tweens that move an image's fill or one blend shape weight, stepping the world in frames
 * of 0.1 s. Frame counts include one extra, since a tween does not advance in its first frame.
 */
#include "platform/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

class UiTweenTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Frame(0.1f);
  }
  World world_;
};

TEST_F(UiTweenTest, FillStartsFromTheCurrentFillAndLandsOnTheTarget) {
  Image& ring = *world_.scene.CreateObject("Ring")->AddComponent<Image>();
  ring.SetFillAmount(0.2f);
  Tween t = FillTo(ring, 1.0f, 0.5f).SetEase(Ease::Linear);
  // Two of these frames advance the tween, 0.2 s of 0.5 s, so the fill is near 0.2 + 0.8 * 0.4 =
  // 0.52.
  Frames(3);  // the first frame only starts it
  EXPECT_GT(ring.fillAmount(), 0.2f);
  EXPECT_LT(ring.fillAmount(), 1.0f);
  Frames(4);
  EXPECT_EQ(ring.fillAmount(), 1.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(UiTweenTest, AnOvershootingEaseNeverOverfills) {
  Image& ring = *world_.scene.CreateObject("Ring")->AddComponent<Image>();
  ring.SetFillAmount(0);
  FillTo(ring, 1.0f, 1.0f).SetEase(Ease::OutBack);
  // OutBack passes its target before settling, so the fill is checked after each frame, not just
  // at the end.
  for (int i = 0; i < 12; ++i) {
    world_.Frame(0.1f);
    EXPECT_LE(ring.fillAmount(), 1.0f);
  }
}

TEST_F(UiTweenTest, BlendShapeTweensOneWeightAndStopsWithItsObject) {
  GameObject* bag = world_.scene.CreateObject("Bag");
  SkinnedMesh& mesh = *bag->AddComponent<SkinnedMesh>();
  mesh.blendShapeWeights = {5, 40};
  BlendShapeTo(mesh, 1, 100, 0.5f);
  Frames(7);
  EXPECT_EQ(mesh.GetBlendShapeWeight(0), 5.0f);
  EXPECT_EQ(mesh.GetBlendShapeWeight(1), 100.0f);

  Tween t = BlendShapeTo(mesh, 1, 0, 1.0f);
  // The 1 s tween is still running when its object is destroyed.
  Frames(2);
  world_.scene.Destroy(bag);
  Frames(3);  // no setter call into the destroyed mesh
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace bistro
