/*
 * Checks that shaking the money counter cancels a movement in progress, jitters the counter around
 * the place it had at that moment, and leaves it exactly there.
 */
#include "frame/money_holder_shake.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

TEST(MoneyHolderShake, StopsWhatMovesTheCounterAndShakesBackToIt) {
  World w;
  w.scene.BeginLoading();
  GameObject* counter = w.scene.CreateObject("MoneyCounter");
  counter->SetLocalPosition({100, 50, 0});
  auto* shake = counter->AddComponent<MoneyHolderShake>();
  w.Boot();
  w.Frame(1 / 60.0f);
  bool moved = false;
  w.tweens.LocalMove(*counter, {300, 50, 0}, 2).OnComplete([&] { moved = true; });
  w.Frame(1 / 60.0f);
  // Taken a frame into the move, so it is no longer the starting point of (100, 50, 0).
  const Vec3 from = counter->localPosition();
  shake->ShakeIt();
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    w.Frame(1 / 60.0f);
    widest = std::max(widest, Length(counter->localPosition() - from));
  }
  EXPECT_GT(widest, 1.0f) << "it shook";
  // A strength of 10 on each of three axes allows a distance of at most 10 * sqrt(3), about 17.32.
  EXPECT_LE(widest, 10.0f * 1.7321f + 1e-3f) << "within the strength on each axis";
  EXPECT_EQ(counter->localPosition(), from) << "and settled where it was";
  EXPECT_FALSE(moved) << "the move it interrupted never finishes";
  EXPECT_EQ(w.tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace bistro
