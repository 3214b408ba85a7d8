#include "player/hand.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bistro
