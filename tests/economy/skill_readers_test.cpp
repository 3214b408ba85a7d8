/*
 * Completing a skill must change the components already running in the scene, and these tests read
 * the result straight after the choice, with no frame in between. Each test authors its objects
 * between BeginLoading and Boot, then runs one frame so that the starting values are in place.
 * Choose then passes the skill to SkillEffects, and the readers move to another entry of their own
 * tables.
 */
#include "economy/skill_readers.h"

#include <gtest/gtest.h>

#include "dining/counters/service_area_sm.h"
#include "dining/customers/costumer_controller_v.h"
#include "kitchen/cook_station_take_sm.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "player/skill_effects.h"

namespace bistro {
namespace {

struct SkillReadersTest : ::testing::Test {
  World w;
  // ASSERT_NE needs a void function and returns from Choose alone, so after a failure here the
  // calling test still runs on to its own expectations.
  static void Choose(SkillType skill) {
    SkillEffects* effects = Seam<SkillEffects>::Find();
    ASSERT_NE(effects, nullptr);
    effects->SkillCompleted(skill);
  }
  ServiceAreaSM* Counter(const char* name) {
    GameObject* o = w.scene.CreateObject(name);
    auto* c = o->AddComponent<ServiceAreaSM>();
    c->prices = {5, 8, 12};
    c->priceTxt = w.scene.CreateObject("Price", o)->AddComponent<WorldText>();
    return c;
  }
};

TEST_F(SkillReadersTest, TheMoneyGainSkillRaisesEveryCountersPriceLabelAtOnce) {
  w.scene.BeginLoading();
  ServiceAreaSM* a = Counter("A");
  ServiceAreaSM* b = Counter("B");
  // A different table from A's shows that each counter looks the level up in its own prices: at
  // level 1 B must read $4, not A's $8.
  b->prices = {3, 4, 6};
  w.Boot();
  w.Frame(1 / 60.0f);
  EXPECT_EQ(a->priceTxt->text, "$5");
  Choose(SkillType::MoneyGainIncrease);
  EXPECT_EQ(a->priceTxt->text, "$8");
  EXPECT_EQ(b->priceTxt->text, "$4");
  EXPECT_EQ(w.store->GetInt("ServiceAreaPriceLevel", -1), 1);
}

TEST_F(SkillReadersTest, StackAndSpeedSkillsReachOnlyTheirOwnReaders) {
  w.scene.BeginLoading();
  auto* meat = w.scene.CreateObject("MeatInput")->AddComponent<CookStationTakeSM>();
  meat->stackSkillType = SkillType::MeatStackIncrease;
  meat->_maxCapacities = {8, 10, 12};
  auto* taco = w.scene.CreateObject("TacoInput")->AddComponent<CookStationTakeSM>();
  taco->stackSkillType = SkillType::TacoStackIncrease;
  taco->_maxCapacities = {4, 6};
  GameObject* body = w.scene.CreateObject("Player");
  auto* player = body->AddComponent<PlayerController>();
  player->moveSpeeds = {5, 6, 7};
  w.Boot();
  w.Frame(1 / 60.0f);
  ASSERT_EQ(meat->maxCapacity, 8);
  Choose(SkillType::MeatStackIncrease);
  // The meat table moves from entry 0 to entry 1, 8 to 10. The taco table also has a second entry,
  // 6, so its staying at 4 means the skill type was matched.
  EXPECT_EQ(meat->maxCapacity, 10);
  EXPECT_EQ(taco->maxCapacity, 4);
  Choose(SkillType::PlayerSpeed);
  EXPECT_FLOAT_EQ(player->moveSpeed, 6);
}

TEST_F(SkillReadersTest, TheCustomerFoodSkillShortensEveryActiveControllersEatingTimeAtOnce) {
  // Chosen twice from stored level 1: the promotion screen raises the stored
  // level after the readers have run, so each choice reads one level ahead.
  w.store->SetInt("SkillLevelCustomerFoodSpeed", 1);
  // The stored level has to be written before this point, because the controllers pick their first
  // multiplier from it: level 1 gives 0.9 and 0.85.
  w.scene.BeginLoading();
  auto* city1 = w.scene.CreateObject("City1")->AddComponent<CostumerControllerV>();
  city1->customerWaitMultipliers = {1.0f, 0.9f, 0.8f, 0.7f};
  auto* city2 = w.scene.CreateObject("City2")->AddComponent<CostumerControllerV>();
  city2->customerWaitMultipliers = {1.0f, 0.85f, 0.6f};
  GameObject* away = w.scene.CreateObject("City3");
  auto* city3 = away->AddComponent<CostumerControllerV>();
  city3->customerWaitMultipliers = {1.0f, 0.95f, 0.9f};
  // Switched off before Boot, so this controller does not start. Its multiplier stays at 1.0,
  // where reading level 1 would have given 0.95 and level 2 would have given 0.9.
  away->SetActive(false);
  w.Boot();
  w.Frame(1 / 60.0f);
  ASSERT_FLOAT_EQ(city1->customerWaitMultiplier, 0.9f);
  ASSERT_FLOAT_EQ(city2->customerWaitMultiplier, 0.85f);
  Choose(SkillType::CustomerFoodSpeed);
  EXPECT_FLOAT_EQ(city1->customerWaitMultiplier, 0.8f);
  EXPECT_FLOAT_EQ(city2->customerWaitMultiplier, 0.6f);
  EXPECT_FLOAT_EQ(city3->customerWaitMultiplier, 1.0f) << "a city not played reads the level when it starts";
  // Plays the promotion screen's part. Without this write the second choice would look up level 2
  // again, and City 1 would stay at 0.8 instead of reaching 0.7.
  w.store->SetInt("SkillLevelCustomerFoodSpeed", 2);
  // City 2's table ends at level 2: it keeps its last multiplier and says so.
  Choose(SkillType::CustomerFoodSpeed);
  EXPECT_FLOAT_EQ(city1->customerWaitMultiplier, 0.7f);
  EXPECT_FLOAT_EQ(city2->customerWaitMultiplier, 0.6f);
  bool said = false;
  for (const auto& line : w.log.lines())
    if (line.text.find("City2: CostumerControllerV.customerWaitMultipliers has no entry for level 3") !=
        std::string::npos)
      said = true;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace bistro
