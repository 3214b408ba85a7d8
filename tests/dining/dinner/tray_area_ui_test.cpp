/*
 * Signs at a station grow while the player stands in its trigger zone and shrink back afterwards;
 * a helper in the same place has no effect.
 */
#include "dining/dinner/tray_area_ui.h"

#include <gtest/gtest.h>

#include "stacks/tray_fixture.h"

namespace bistro {
namespace {

struct TrayAreaUITest : testing::TrayFixture {};

TEST_F(TrayAreaUITest, TheSignsGrowWhileThePlayerStandsAtTheStationAndNoOneElseCounts) {
  GameObject* station = Object("TrayStation", {0, 0, 5});
  auto* zone = station->AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = {2, 2, 2};
  auto* ui = station->AddComponent<TrayAreaUI>();
  GameObject* a = Object("SignA");
  GameObject* b = Object("SignB");
  a->SetLocalScale({2, 2, 2});
  ui->uiObjs = {a, b};
  HelperStack* helper = Carrier("TrayHelper", 2);
  PlayerStackManager* player = ThePlayer(2);
  // The first frame reads the normal scale from the first sign, so the signs must be assigned
  // before it.
  Run(kStep);
  EXPECT_EQ(ui->normalScale, (Vec3{2, 2, 2})) << "the first sign's scale";

  BodyOf(*helper).SetPosition({0, 0, 5});
  Run(0.5f);
  EXPECT_NEAR(a->localScale().x, 2, 1e-4f) << "a helper is not the player";
  Leave(*helper);

  player->gameObject().SetPosition({0, 0, 5});
  // At 0.2 s the growth is under way, and by 0.5 s it has reached 2 x 1.2 = 2.4. Leaving brings
  // both signs to 2, the first one's scale.
  Run(0.2f);
  EXPECT_GT(a->localScale().x, 2.01f);
  Run(0.3f);
  EXPECT_NEAR(a->localScale().x, 2.4f, 1e-4f);
  EXPECT_NEAR(b->localScale().z, 2.4f, 1e-4f) << "every sign to the first one's scale x 1.2";
  Leave(*player);
  Run(0.5f);
  EXPECT_NEAR(a->localScale().y, 2, 1e-4f);
  EXPECT_NEAR(b->localScale().y, 2, 1e-4f);
}

}  // namespace
}  // namespace bistro
