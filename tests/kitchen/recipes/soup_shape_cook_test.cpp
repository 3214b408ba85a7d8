#include "kitchen/recipes/soup_shape_cook.h"

#include <gtest/gtest.h>

#include "kitchen/kitchen_fixture.h"

namespace bistro {
namespace {

using kitchen_testing::KitchenFixture;
using kitchen_testing::Shown;
using kitchen_testing::Station;

struct SoupShapeTest : KitchenFixture {
  void SetUp() override {
    KitchenFixture::SetUp();
    MakePlayer();
  }
  template <class C>
  Station Make(Vec3 at) {
    return MakeStation<C>("PanCook", at, 1.0f);
  }
};

// The ladle turns for half a second per item and then hides itself; a player
// walking off mid-turn does not leave it in the pot until then.
TEST_F(SoupShapeTest, LeavingMidItemHidesTheLadleAtOnce) {
  struct Case {
    const char* name;
    Station (SoupShapeTest::*make)(Vec3);
  } cases[] = {{"SoupCook", &SoupShapeTest::Make<SoupCook>},
               {"MexicanSoupCook", &SoupShapeTest::Make<MexicanSoupCook>}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Station s = (this->*c.make)({x += 20, 0, 0});
    GameObject* ladle = static_cast<SoupShapeCook*>(s.cook)->soupShape.get();
    ASSERT_TRUE(ladle);
    FillInput(s, 2);
    StandInCook(player->gameObject(), s);
    ASSERT_TRUE(RunUntil([&] { return s.cook->currentObject.get() != nullptr; }, 1));
    Run(0.1f);
    ASSERT_TRUE(Shown(ladle)) << "turning";
    Leave(player->gameObject());
    Run(0.05f);
    ASSERT_FALSE(s.cook->currentObject) << "the item was abandoned";
    EXPECT_FALSE(Shown(ladle));
    Run(1);
    EXPECT_FALSE(Shown(ladle));
    EXPECT_EQ(s.out->count(), 0);
  }
}

}  // namespace
}  // namespace bistro
