/*
 * Checks the passive income of cities the player has opened but is not in. A city reads its rate
 * from the map at the first frame, counts the time, and pays into the shared wallet once more than
 * a minute has passed. The active and highest opened city come from the store, so the tests steer
 * payment by writing those keys, then run time and compare the balance, which starts at 30.
 */
#include "frame/idle_earning.h"

#include <gtest/gtest.h>

#include "frame/level_map_stand_in.h"
#include "wallet_fixture.h"

namespace bistro {
namespace {

struct IdleEarningTest : testing::WalletFixture {
  IdleEarning* earner = nullptr;

  // The store is filled before the scene is built, and the closing frame lets the city read its
  // rate from the map.
  void Make(int active, int maxOpened, int levelIndex) {
    w.store->SetInt("ActiveLevelIndex", active);
    w.store->SetInt("MaxOpenedLevelIndex", maxOpened);
    Build([&] {
      w.scene.CreateObject("Map")->AddComponent<LevelMapStandIn>()->idleEarningPerMinute = {100, 25, 40};
      earner = w.scene.CreateObject("City")->AddComponent<IdleEarning>();
      earner->levelIndex = levelIndex;
    });
    w.Frame(kDt);
  }
};

struct Case {
  const char* what;
  int active, maxOpened, levelIndex;
  int perMinute;  // read at the first frame
  int after59, after61, after121;
};

// The rate is the map's entry at levelIndex. In the first row, city 1 earns 25: the balance is 30
// after 59 s, 55 after 61 s and 80 after 121 s.
const Case kCases[] = {
    {"another opened city pays once a minute", 0, 1, 1, 25, 30, 55, 80},
    {"the active city never pays", 1, 1, 1, 25, 30, 30, 30},
    {"a city not yet opened never pays", 0, 1, 2, 40, 30, 30, 30},
    {"a city below the active one pays", 2, 2, 0, 100, 30, 130, 230},
};

struct IdleEarningCase : IdleEarningTest, ::testing::WithParamInterface<Case> {};

TEST_P(IdleEarningCase, OnlyOtherOpenedCitiesPay) {
  const Case& c = GetParam();
  SCOPED_TRACE(c.what);
  Make(c.active, c.maxOpened, c.levelIndex);
  EXPECT_EQ(earner->idleEarning, c.perMinute);
  Run(59);
  EXPECT_EQ(MoneyManager::money(), c.after59);
  Run(2);
  EXPECT_EQ(MoneyManager::money(), c.after61);
  // A balance still at 30 means no payment was made, so the key is absent and the fallback of -1
  // comes back.
  EXPECT_EQ(w.store->GetInt("money", -1), c.after61 == 30 ? -1 : c.after61) << "each payment is written through";
  Run(60);
  EXPECT_EQ(MoneyManager::money(), c.after121);
}

INSTANTIATE_TEST_SUITE_P(Cities, IdleEarningCase, ::testing::ValuesIn(kCases));

TEST_F(IdleEarningTest, TimePastTheMinuteIsDropped) {
  Make(0, 1, 1);
  // Make() has already run a frame, so the count is cleared to make the 2 s steps add up exactly.
  // Thirty frames reach 60 and pay nothing; the next reaches 62, pays 25 and sets the count to 0,
  // not 2. Had the 2 s been kept, the following thirty frames would pay as well.
  earner->timePassed = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) w.Frame(2.0f);
  };
  frames(30);
  EXPECT_EQ(MoneyManager::money(), 30) << "a minute exactly is not past it";
  frames(1);
  EXPECT_EQ(MoneyManager::money(), 55);
  EXPECT_EQ(earner->timePassed, 0);
  frames(30);
  EXPECT_EQ(MoneyManager::money(), 55) << "the 2 s past the first minute were dropped";
  frames(1);
  EXPECT_EQ(MoneyManager::money(), 80);
}

TEST_F(IdleEarningTest, SwitchingCitiesStartsTheCountAfresh) {
  Make(0, 1, 1);
  Run(50);
  EXPECT_GT(earner->timePassed, 49.0f);
  w.store->SetInt("ActiveLevelIndex", 1);  // the player travels to this city
  w.Frame(kDt);
  EXPECT_EQ(earner->timePassed, 0);
  w.store->SetInt("ActiveLevelIndex", 0);  // and back
  // Without the reset, 50 s before the trip and 50 s after it would have passed the minute and
  // paid. Now only the further 11 s take the count past 60.
  Run(50);
  EXPECT_EQ(MoneyManager::money(), 30) << "the count began again on leaving";
  Run(11);
  EXPECT_EQ(MoneyManager::money(), 55);
}

TEST_F(IdleEarningTest, ACityTheMapDoesNotKnowEarnsNothing) {
  // Level 4 lies beyond the map's three rates, while the highest opened index of 5 keeps the city
  // open. The missing rate is therefore what leaves the balance at 30.
  Make(0, 5, 4);
  EXPECT_EQ(earner->idleEarning, 0);
  EXPECT_TRUE(w.log.Contains("IdleEarning: City: the city map has no level 4"));
  Run(61);
  EXPECT_EQ(MoneyManager::money(), 30);
}

TEST_F(IdleEarningTest, WithoutACityMapNothingIsPaid) {
  Build([&] {
    earner = w.scene.CreateObject("City")->AddComponent<IdleEarning>();
    earner->levelIndex = 1;
  });
  Run(61);
  EXPECT_EQ(MoneyManager::money(), 30);
  EXPECT_TRUE(w.log.Contains("finds no city map"));
}

}  // namespace
}  // namespace bistro
