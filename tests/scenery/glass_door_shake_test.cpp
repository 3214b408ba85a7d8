/*
 * Plays a booted world frame by frame while a shaker trembles a separate door object, and watches
 * the door's local position and the number of live tweens to tell shaking from stillness.
 */
#include "scenery/glass_door_shake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(GlassDoorShakeTest, TheDoorTremblesUntilKilledAndStaysWhereItWas) {
  World w;
  w.Boot();
  GameObject* door = w.scene.CreateObject("Glass");
  door->SetLocalPosition({1, 0, 0});
  auto* shake = w.scene.CreateObject("Shaker")->AddComponent<GlassDoorShake>();
  shake->glassDoor = door;
  shake->ShakeDoor();
  float farthest = 0;
  // 300 frames of 1/60 s make 5 s. The largest offset is taken axis by axis, so the limit of 0.1
  // holds for each axis and not for the length of the offset.
  for (int i = 0; i < 300; ++i) {
    w.Frame(1 / 60.0f);
    Vec3 d = door->localPosition() - Vec3{1, 0, 0};
    farthest = std::max({farthest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
  }
  EXPECT_GT(farthest, 0.0f);
  EXPECT_LE(farthest, 0.1f + 1e-4f) << "strength 0.1";
  EXPECT_EQ(w.tweens.activeCount(), 1u) << "still trembling after 5 s";
  shake->KillDoor();
  // Taken after the kill: what is required is that the door moves no further, not that it returns
  // to exactly (1, 0, 0).
  Vec3 at = door->localPosition();
  for (int i = 0; i < 30; ++i) w.Frame(1 / 60.0f);
  EXPECT_EQ(door->localPosition(), at);
  EXPECT_EQ(w.tweens.activeCount(), 0u);

  shake->glassDoor = {};
  shake->ShakeDoor();  // no door: nothing
  shake->KillDoor();
  EXPECT_EQ(w.tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace bistro
