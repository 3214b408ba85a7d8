/*
 * Checks the two ways a banknote travels to an area. MoveAreas detaches it, shrinks it along a
 * straight path and destroys it, while MoveGivenArea parents it to the area, waits and lets it hop
 * in.
 */
#include "economy/money.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct MoneyTest : ::testing::Test {
  World w;
  static constexpr float kDt = 1 / 60.0f;
  void SetUp() override { w.Boot(); }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when the
    // division falls just below a whole number.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.Frame(kDt);
  }
};

TEST_F(MoneyTest, ANoteSentToAnAreaLeavesItsParentShrinksOnTheWayAndIsGone) {
  GameObject* holder = w.scene.CreateObject("Holder");
  holder->SetPosition({0, 1, 0});
  GameObject* note = w.scene.CreateObject("Note", holder);
  note->SetLocalPosition({1, 0, 0});
  GameObject* area = w.scene.CreateObject("Area");
  area->SetPosition({5, 0, 5});
  auto* money = note->AddComponent<Money>();
  // The reference turns false once the note is destroyed, which the raw pointer could not show.
  ObjRef ref = note;
  money->MoveAreas(*area);
  EXPECT_EQ(note->parent(), nullptr);
  EXPECT_EQ(note->position(), (Vec3{1, 1, 0})) << "where it was";
  // Half of the 0.5 s flight: x has gone from 1 to 3 on its way to 5, and the scale is down to a
  // half.
  Run(0.25f);
  EXPECT_NEAR(note->position().x, 3, 0.1f) << "linear";
  EXPECT_NEAR(note->localScale().x, 0.5f, 0.05f);
  // At 0.55 s the note has arrived at no size but still exists. The next 0.1 s passes the 0.6 s
  // mark.
  Run(0.3f);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(note->position().z, 5, 1e-4f);
  EXPECT_NEAR(note->localScale().y, 0, 1e-4f);
  Run(0.1f);
  EXPECT_FALSE(ref) << "destroyed after 0.6 s";
}

TEST_F(MoneyTest, ANoteGivenToAnAreaTurnsStraightWaitsAndHopsIntoIt) {
  GameObject* area = w.scene.CreateObject("Area");
  area->SetPosition({5, 0, 0});
  GameObject* note = w.scene.CreateObject("Note");
  note->SetPosition({1, 0, 0});
  note->SetEulerAngles({0, 45, 0});
  auto* money = note->AddComponent<Money>();
  money->MoveGivenArea(*area, 0.5f);
  EXPECT_EQ(note->parent(), area);
  EXPECT_EQ(note->position(), (Vec3{1, 0, 0}));
  EXPECT_NEAR(note->localEulerAngles().y, 0, 1e-3f);
  Run(0.45f);
  // Parenting kept the world position, so the note at x 1 under an area at x 5 has local x 1 - 5 =
  // -4 until the delay ends.
  EXPECT_NEAR(note->localPosition().x, -4, 1e-4f) << "waits";
  // This makes 1 s in all: 0.5 s of waiting and 0.5 s of the hop.
  Run(0.55f);
  EXPECT_GT(note->localPosition().y, 2) << "half way up the hop";
  Run(0.6f);
  EXPECT_NEAR(note->localPosition().x, 0, 1e-4f);
  EXPECT_NEAR(note->localPosition().y, 0, 1e-4f);
}

}  // namespace
}  // namespace bistro
