/*
 * Checks a hop made in the parent's space: its path under several eases, its landing while the
 * parent moves, and its removal by object. The tweens are updated directly, without running whole
 * frames. The expected path is computed separately from the same easing function, so these tests
 * rely on Evaluate being right.
 */
#include "platform/tween/local_jump.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct LocalJumpTest : ::testing::Test {
  // Must stay the first member, since the ones below are initialised from it in order of
  // declaration.
  World w;
  Tweens& tw = w.tweens;
  GameObject* carrier = w.scene.CreateObject("carrier");
  GameObject* box = w.scene.CreateObject("box", carrier);
};

// Where a hop from `from` to `to` of `height` stands at eased progress p.
Vec3 OnTheHop(Vec3 from, Vec3 to, float height, float p) {
  // The arc is 0 at both ends and reaches the full height at p = 0.5, where 4 * p * (1 - p) is 1.
  // With in-quad at half time p is 0.25, so a height of 1.5 gives 1.125.
  return Lerp(from, to, p) + Vec3::Up() * (4.0f * height * p * (1.0f - p));
}

TEST_F(LocalJumpTest, TheEaseShapesTrackAndArcAlikeAndTheHopLandsOnItsEnd) {
  struct Case {
    const char* name;
    bool givenEase;
    Ease ease;
  };
  const Case cases[] = {
      {"default", false, kDefaultEase},
      {"linear", true, Ease::Linear},
      {"in-quad", true, Ease::InQuad},
  };
  const Vec3 from{1, 0.5f, -2};
  const Vec3 to{-0.6f, 1, 0.3f};
  for (const Case& c : cases) {
    box->SetLocalPosition(from);
    Tween t = c.givenEase ? JumpLocal(tw, *box, to, 1.5f, 1.0f, c.ease) : JumpLocal(tw, *box, to, 1.5f, 1.0f);
    float now = 0;
    for (float at : {0.25f, 0.5f, 0.75f}) {
      // Update takes the time passed since the last call, not the moment to go to.
      tw.Update(at - now);
      now = at;
      Vec3 expected = OnTheHop(from, to, 1.5f, Evaluate(c.ease, at));
      EXPECT_TRUE(Near(box->localPosition(), expected, 1e-4f))
          << c.name << " at " << at << ": y=" << box->localPosition().y << " expected " << expected.y;
    }
    tw.Update(0.25f);
    EXPECT_TRUE(Near(box->localPosition(), to, 1e-6f)) << c.name;
    EXPECT_FALSE(t.IsActive()) << c.name;
  }
}

TEST_F(LocalJumpTest, LandsInItsParentsSpaceWhileTheParentWalksOnAndGoesWithItsObject) {
  box->SetLocalPosition({0, 0, 0});
  JumpLocal(tw, *box, {0, 2, 0}, 1, 0.5f);
  tw.Update(0.25f);
  carrier->SetPosition({5, 0, 3});
  tw.Update(0.25f);
  // The local end (0, 2, 0) is added to the carrier's new place (5, 0, 3). A hop aimed at a fixed
  // world point would have missed the carrier.
  EXPECT_TRUE(Near(box->position(), {5, 2, 3}));

  box->SetLocalPosition({0, 0, 0});
  JumpLocal(tw, *box, {0, 2, 0}, 1, 0.5f);
  EXPECT_EQ(tw.activeCount(), 1u);
  tw.KillTweensOf(*box);
  EXPECT_EQ(tw.activeCount(), 0u) << "KillTweensOf(box) finds the hop";
}

}  // namespace
}  // namespace bistro
