#include "player/hand.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(HandTest, PulsesWhileShownAndRestoresItsScale) {
  World w;
  GameObject* o = w.scene.CreateObject("Hand");
  o->SetLocalScale({2, 2, 2});
  auto* hand = o->AddComponent<Hand>();
  hand->initialLocalScale = {2, 2, 2};
  hand->OnDisable();  // as if authored hidden: start from rest
  o->SetActive(true);
  hand->OnEnable();
  float biggest = 0;
  for (int i = 0; i < 150; ++i) {  // two and a half seconds: the loop goes on
    w.Frame(1 / 60.0f);
    biggest = std::max(biggest, o->localScale().x);
  }
  EXPECT_GT(biggest, 2.3f);
  EXPECT_LE(biggest, 2.5f + 1e-3f);
  EXPECT_GE(w.tweens.activeCount(), 1u);
  o->SetActive(false);
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(w.tweens.activeCount(), 0u);
}

// The pulse is a plain punch with the tweening's default ease: frame by
// frame it matches one made without setting any.
TEST(HandTest, PulseUsesTheDefaultEase) {
  World w;
  GameObject* o = w.scene.CreateObject("Hand");
  o->SetLocalScale({2, 2, 2});
  auto* hand = o->AddComponent<Hand>();
  hand->initialLocalScale = {2, 2, 2};
  GameObject* ref = w.scene.CreateObject("Reference");
  ref->SetLocalScale({2, 2, 2});
  w.tweens.PunchScale(*ref, {0.5f, 0.5f, 0.5f}, 1.0f, 0, 0.0f).SetLoops(-1);
  bool linearSomewhere = false;
  for (int i = 1; i <= 90; ++i) {
    w.Frame(1 / 60.0f);
    ASSERT_TRUE(Near(o->localScale(), ref->localScale(), 1e-4f)) << "frame " << i;
    // Eased, the kick is ahead of a straight line over the first third.
    if (i == 5) linearSomewhere = std::fabs(o->localScale().x - (2 + 0.5f * 0.25f)) < 1e-3f;
  }
  EXPECT_FALSE(linearSomewhere);
}

}  // namespace
}  // namespace bistro
