/*
 * Checks the player's balance: loading, changing, showing and storing it. The balance is static
 * and is loaded at the first frame, so tests build the scene and run a frame before they change
 * it. A change updates the label and may pulse; a gain also counts as experience; and unless it is
 * marked local, the balance goes to the store at once. Local changes wait for quit, or for a pause
 * or resume after the first two seconds.
 */
#include "frame/money_manager.h"

#include <gtest/gtest.h>

#include <climits>

#include "shared/experience_counter.h"
#include "shared/seam.h"
#include "wallet_fixture.h"

namespace bistro {
namespace {

// Stands in for the experience counter and remembers what it was told. It is a global because the
// override below takes a lambda that captures nothing; SetUp() clears it so that counts don't
// carry over between tests.
struct ExperienceSeen final : ExperienceCounter {
  int calls = 0;
  int total = 0;
  bool lastLocal = false;
  void AddExp(int exp, bool isLocal) override {
    ++calls;
    total += exp;
    lastLocal = isLocal;
  }
};
ExperienceSeen g_exp;

struct MoneyManagerTest : testing::WalletFixture {
  Seam<ExperienceCounter>::Override exp{[]() -> ExperienceCounter* { return &g_exp; }};
  void SetUp() override { g_exp = {}; }
  // A negative argument means a fresh save without the key. Otherwise the value must be stored
  // before the frame that loads it.
  void Start(int stored = -1) {
    if (stored >= 0) w.store->SetInt("money", stored);
    Build();
    w.Frame(kDt);
  }
};

TEST_F(MoneyManagerTest, AFreshSaveShowsThirtyAndStoresItAtQuit) {
  Start();
  EXPECT_EQ(MoneyManager::instance.get(), wallet);
  EXPECT_EQ(MoneyManager::money(), 30);
  EXPECT_EQ(MoneyManager::GetMoney(), 30);
  EXPECT_EQ(label->text, "30");
  EXPECT_FALSE(w.store->HasKey("money")) << "loading writes nothing";
  w.Quit();
  EXPECT_EQ(w.store->GetInt("money", -1), 30);
  EXPECT_EQ(Flushes(), 1u);
}

TEST_F(MoneyManagerTest, TheStoredBalanceIsLoadedAtTheFirstFrame) {
  Start(1234);
  EXPECT_EQ(MoneyManager::money(), 1234);
  EXPECT_EQ(label->text, "1234") << "plain digits, no grouping";
}

struct Change {
  const char* what;
  bool increment;
  int amount;
  bool isLocal;
  int balance;      // after it, from 100
  int stored;       // "money" afterwards, -1 for not written
  int haptics;      // light pulses asked for and played
  int expCalls;
};

// Only a gain of 0 goes without a pulse, while a payment of 0 has one. The last row takes 130 from
// 100 and both shows and stores -30.
const Change kChanges[] = {
    {"a gain written through", true, 25, false, 125, 125, 1, 1},
    {"a local gain", true, 5, true, 105, -1, 1, 1},
    {"a gain of 0 writes the balance without a pulse", true, 0, false, 100, 100, 0, 1},
    {"a local gain of 0", true, 0, true, 100, -1, 0, 1},
    {"a payment written through", false, 40, false, 60, 60, 1, 0},
    {"a local payment", false, 40, true, 60, -1, 1, 0},
    {"a payment of 0 still pulses", false, 0, false, 100, 100, 1, 0},
    {"nothing stops the balance going below zero", false, 130, false, -30, -30, 1, 0},
};

TEST_F(MoneyManagerTest, ChangesFollowTheirLocalFlag) {
  Start();
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    // Set directly, so that preparing a row causes no pulse, no experience and no write. Deleting
    // the key lets -1 stand for "not written".
    MoneyManager::_money = 100;
    w.store->DeleteKey("money");
    w.haptics.Clear();
    g_exp = {};
    // Puts the last pulse half a second away on the throttle's circle of 1000 ms, so the row
    // before can't swallow this row's pulse. At millisecond 700 it becomes 200, a difference of
    // 500.
    HapticEngine::lastHapticMilliSeconds = (HapticEngine::MillisecondOfSecond() + 500) % 1000;
    if (c.increment) MoneyManager::Increment(c.amount, c.isLocal);
    else MoneyManager::Decrement(c.amount, c.isLocal);
    EXPECT_EQ(MoneyManager::money(), c.balance);
    EXPECT_EQ(label->text, std::to_string(c.balance));
    EXPECT_EQ(w.store->GetInt("money", -1), c.stored);
    EXPECT_EQ(w.haptics.Count(HapticPulse::Light), static_cast<std::size_t>(c.haptics));
    EXPECT_EQ(g_exp.calls, c.expCalls);
    if (c.expCalls > 0) {
      EXPECT_EQ(g_exp.total, c.amount) << "every gain is also experience, 0 too";
      EXPECT_EQ(g_exp.lastLocal, c.isLocal);
    }
  }
}

TEST_F(MoneyManagerTest, ALocalGainIsStoredAtQuit) {
  Start();
  MoneyManager::Increment(5, true);
  EXPECT_FALSE(w.store->HasKey("money"));
  w.Quit();
  EXPECT_EQ(w.store->GetInt("money", -1), 35);
}

TEST_F(MoneyManagerTest, RapidChangesPulseAtMostEvery120Milliseconds) {
  Start();
  w.haptics.Clear();
  // A transfer paying one a frame for a second: a frame is about 17 ms.
  for (int i = 0; i < 60; ++i) {
    MoneyManager::Increment(1, true);
    w.Frame(kDt);
  }
  EXPECT_EQ(MoneyManager::money(), 90);
  // Seven frames last about 117 ms, too short for the spacing of 120, so a pulse comes every
  // eighth frame, about 133 ms apart. One second holds about eight; the bounds leave room for
  // rounding.
  EXPECT_GE(w.haptics.Count(HapticPulse::Light), 7u);
  EXPECT_LE(w.haptics.Count(HapticPulse::Light), 9u);
}

TEST_F(MoneyManagerTest, PauseAndResumeStoreOnlyAfterTheFirstTwoSeconds) {
  Start();
  MoneyManager::Increment(10, true);
  w.Pause(true);
  w.Frame(kDt);
  w.Pause(false);
  EXPECT_FALSE(w.store->HasKey("money")) << "inside the first 2 s nothing is stored";
  EXPECT_EQ(Flushes(), 0u);

  Run(2.0f);
  w.Pause(true);
  EXPECT_EQ(w.store->GetInt("money", -1), 40);
  EXPECT_EQ(Flushes(), 1u);
  // Bypasses Increment(), so nothing but the resume can bring 45 into the store.
  MoneyManager::_money = 45;  // changed in memory while in the background
  w.Pause(false);
  EXPECT_EQ(w.store->GetInt("money", -1), 45) << "resuming stores too";
  EXPECT_EQ(Flushes(), 2u);
}

TEST_F(MoneyManagerTest, ASecondWalletGoesAwayAndTheFirstKeepsTheBalance) {
  w.store->SetInt("money", 70);
  MoneyManager* second = nullptr;
  Build([&] { second = w.scene.CreateObject("Wallet2")->AddComponent<MoneyManager>(); });
  w.Frame(kDt);
  // The loaded 70 plus 5 gives 75. A second wallet that reloaded or added again would show up in
  // this sum.
  MoneyManager::Increment(5, true);
  w.Frame(kDt);
  EXPECT_EQ(MoneyManager::instance.get(), wallet);
  EXPECT_EQ(w.scene.FindByPath("Wallet2"), nullptr);
  EXPECT_TRUE(wallet->gameObject().persistent()) << "the wallet outlives a change of scene";
  EXPECT_EQ(MoneyManager::money(), 75);
  w.Quit();
  EXPECT_EQ(w.store->GetInt("money", -1), 75) << "stored once, by the wallet that stays";
  (void)second;
}

TEST_F(MoneyManagerTest, WithoutACanvasOrHapticEngineChangesStillApply) {
  // Sets up the scene by hand instead of with Build(), leaving just a wallet with no label to
  // write to and no engine to pulse. The sum is 30 + 12 - 2 = 40.
  w.scene.BeginLoading();
  w.scene.CreateObject("Wallet")->AddComponent<MoneyManager>();
  w.Boot();
  w.Frame(kDt);
  MoneyManager::Increment(12, false);
  MoneyManager::Decrement(2, false);
  EXPECT_EQ(MoneyManager::money(), 40);
  EXPECT_EQ(w.store->GetInt("money", -1), 40);
  EXPECT_EQ(w.haptics.TotalCount(), 0u);
}

TEST_F(MoneyManagerTest, QuittingBeforeTheFirstFrameKeepsTheSave) {
  w.store->SetInt("money", 500);
  Build();
  // Makes a wrong write visible: if quitting stored the balance before the first frame had loaded
  // it, the 500 would be replaced by 0.
  MoneyManager::_money = 0;  // nothing loaded yet
  w.Quit();
  EXPECT_EQ(w.store->GetInt("money", -1), 500);
}

TEST_F(MoneyManagerTest, TheBalanceWrapsRoundAtTheEndsOfTheRange) {
  Start(INT_MAX);
  // Overflow of a signed int is undefined in C++, so the wallet has to wrap in a defined way;
  // plain addition would not guarantee this result.
  MoneyManager::Increment(1, false);
  EXPECT_EQ(MoneyManager::money(), INT_MIN);
  MoneyManager::Decrement(1, false);
  EXPECT_EQ(MoneyManager::money(), INT_MAX);
}

TEST_F(MoneyManagerTest, TheButtonGainIsWrittenThrough) {
  Start();
  MoneyManager::IncrementButtonClicked(100);
  EXPECT_EQ(MoneyManager::money(), 130);
  EXPECT_EQ(w.store->GetInt("money", -1), 130);
  EXPECT_FALSE(g_exp.lastLocal);
}

}  // namespace
}  // namespace bistro
