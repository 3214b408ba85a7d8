/*
 * Plays the collection of money by a walking player, from the touch to the credit in the wallet.
 * The player carries the collector's trigger volume; when it meets the pile's tagged zone, the
 * collector takes the pile's notes as its own children, flies them in and credits them 0.7 s
 * later. Notes dropped by the thief go the same way one at a time, with FakeThiefMoney supplying
 * their value and remaining count. Fakes for the tutorial and the screens record what a pickup
 * sets off. Tests follow the order Notes, Touch, Run, and call Away before touching the pile
 * again.
 */
#include "economy/money_collector.h"

#include <gtest/gtest.h>

#include "dining/dinner/dinner_fixture.h"
#include "economy/money_links.h"
#include "economy/upgrade_manager.h"
#include "frame/pool.h"
#include "frame/wallet_fixture.h"
#include "platform/physics/rigidbody.h"
#include "shared/stored_keys.h"
#include "stacks/money_price.h"

namespace bistro {
namespace {

using dinner_testing::FakeTutorial;

// The thief's floor money: what each note is worth and how many lie about.
struct ThiefCounts {
  int moneyValue = 7;
  int moneyOnPlane = 0;
};
// Kept at file level so that FakeThiefMoney components, which are created without arguments, share
// one count. SetUp resets it for each test.
ThiefCounts g_thief;

class FakeThiefMoney : public Component, public ThiefBanknote {
  BISTRO_COMPONENT(FakeThiefMoney)
 public:
  int moneyValue() const override { return g_thief.moneyValue; }
  // The value returned is the count before the note is taken: with two notes lying about, the
  // calls give 2 and then 1. A result of 1 therefore marks the last note.
  int TakeOneFromPlane() override { return g_thief.moneyOnPlane--; }
};

struct FakeScreens : VersusBackButton {
  int backButtons = 0;
  void ShowBackToNormalSceneButton() override { ++backButtons; }
};
// The seam's lambda captures nothing and cannot see the fixture, so it reaches the test's own
// `screens` through this pointer. SetUp sets it and TearDown clears it, because `screens` goes
// away with the fixture.
FakeScreens* g_screens = nullptr;

struct MoneyCollectorTest : testing::WalletFixture {
  static constexpr Vec3 kAway{-20, 0, 0};
  static constexpr Vec3 kPileAt{10, 0, 0};
  MoneyStackManager* pile = nullptr;
  MoneyCollector* collector = nullptr;
  GameObject* player = nullptr;
  GameObject* panel = nullptr;
  Pool* pool = nullptr;
  FakeScreens screens;
  const Seam<VersusBackButton>::Override back{[]() -> VersusBackButton* { return g_screens; }};

  void SetUp() override {
    g_screens = &screens;
    g_thief = {};
    Build([this] {
      GameObject* p = w.scene.CreateObject("Pool");
      p->SetPosition({0, -50, 0});
      w.scene.CreateObject("MoneyPrefab", p)->AddComponent<MoneyPrice>();
      w.scene.CreateObject("MoneyImage", p);
      pool = p->AddComponent<Pool>();
    });
    GameObject* pileObj = w.scene.CreateObject("MoneyPile");
    pileObj->SetPosition(kPileAt);
    pile = pileObj->AddComponent<MoneyStackManager>();
    GameObject* zone = w.scene.CreateObject("Collect", pileObj);
    zone->SetTag("MoneyCollectTrigger");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};

    player = w.scene.CreateObject("Player");
    player->SetTag("Player");
    player->SetPosition(kAway);
    // The body is on the player while the collector's volume is on a child, so moving the player
    // by SetPosition carries the volume along.
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    GameObject* c = w.scene.CreateObject("Collector", player);
    auto* volume = c->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {1, 2, 1};
    volume->center = {0, 1, 0};
    collector = c->AddComponent<MoneyCollector>();
    collector->moneyCollectCollider = volume;
    panel = w.scene.CreateObject("Panel");
    collector->moneyPanel = panel;
    Run(kDt);
  }
  void TearDown() override { g_screens = nullptr; }

  void Notes(int n, int value) {
    for (int i = 0; i < n; ++i) {
      GameObject* note = pile->AddStack("MoneyPrefab", kPileAt, 1, false, false);
      // Each note gets its price after it is stacked, so a pile is worth n times value: 12 notes
      // of 12 make 144.
      note->GetComponent<MoneyPrice>()->moneyPrice = value;
    }
  }
  // Walks onto the pile and plays on until the collection has happened.
  void Touch() {
    player->SetPosition(kPileAt);
    // The contact needs some frames to be noticed. The loop stops as soon as the collector holds
    // this pile, so that time measured after Touch starts close to the pickup; five frames is the
    // limit. A failed assertion here leaves Touch but not the test that called it.
    for (int i = 0; i < 5 && collector->moneyStackManager.get() != pile; ++i) Run(kDt);
    ASSERT_EQ(collector->moneyStackManager.get(), pile);
  }
  void Away() {
    player->SetPosition(kAway);
    Run(kDt * 3);
    // Touch waits for this field to become the pile. If it still held the pile from last time, the
    // next Touch would return without playing a single frame.
    collector->moneyStackManager = nullptr;
  }
  // A banknote the thief dropped, of the pool's kind for it.
  GameObject* ThiefNote(Vec3 at) {
    GameObject* note = w.scene.CreateObject("MoneyImage");
    note->SetPosition(at);
    note->AddComponent<FakeThiefMoney>();
    auto* grab = note->AddComponent<BoxCollider>();
    grab->isTrigger = true;
    grab->size = {0.5f, 0.5f, 0.5f};
    return note;
  }
  // Notes on their way are children of the collector, and they leave it when they go back to the
  // pool.
  int InFlight() const { return collector->gameObject().childCount(); }
};

TEST_F(MoneyCollectorTest, EveryNoteFliesAtOnceAndAllAreCreditedTogetherSevenTenthsOfASecondLater) {
  Notes(12, 12);
  int before = MoneyManager::money();
  int stored = w.store->GetInt(StoredKeys::kMoney, -1);
  // Taken while the twelve notes are already out of the pool, so their return must raise it by
  // exactly twelve.
  int idle = pool->SubPool("MoneyPrefab")->childCount();
  Touch();
  EXPECT_TRUE(pile->stacks.empty()) << "the pile holds nothing from the touch on";
  EXPECT_EQ(InFlight(), 12);
  int frames = 0;
  // The limit of 100 frames turns a credit that does not come into a failed check instead of an
  // endless loop.
  while (MoneyManager::money() == before && frames < 100) {
    Run(kDt);
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) * kDt, 0.7f, 1.5f * kDt);
  EXPECT_EQ(MoneyManager::money(), before + 144) << "twelve credits within one frame";
  EXPECT_EQ(InFlight(), 0);
  EXPECT_EQ(pool->SubPool("MoneyPrefab")->childCount(), idle + 12) << "every note is back in the pool";
  // KillTweensOf is used as a counter: it returns how many tweens it stopped on the panel.
  EXPECT_EQ(w.tweens.KillTweensOf(*panel), 1) << "one punch of the panel";
  EXPECT_EQ(w.store->GetInt(StoredKeys::kMoney, -1), stored) << "credited in memory only";
}

TEST_F(MoneyCollectorTest, ThePanelPunchesOnlyWhenNothingElseMovesIt) {
  // The wallet shakes the counter on its own; money arriving meanwhile
  // leaves the shake alone.
  int before = MoneyManager::money();
  // The shake lasts 2 s, so it is still running when the notes arrive after 0.7 s.
  w.tweens.ShakePosition(*panel, 2.0f, {10, 10, 10});
  Notes(2, 3);
  Touch();
  Run(0.8f);  // in, and a punch would still be running
  EXPECT_EQ(MoneyManager::money(), before + 6);
  // Counting also ends the shake, which leaves the panel still for the second half of the test.
  EXPECT_EQ(w.tweens.KillTweensOf(*panel), 1) << "the shake alone, no punch";

  Away();
  Notes(1, 3);
  Touch();
  Run(0.8f);
  EXPECT_EQ(w.tweens.KillTweensOf(*panel), 1) << "a still panel punches";
}

TEST_F(MoneyCollectorTest, AnEmptyPileCreditsNothingAndASecondTouchTakesOnlyTheNewNotes) {
  int before = MoneyManager::money();
  Touch();
  Run(1);
  EXPECT_EQ(MoneyManager::money(), before);
  Away();

  Notes(3, 5);
  Touch();
  // Away plays three frames, far less than the 0.7 s of flight, so the first three notes are still
  // in the air at the next touch. That gives 3 + 2 = 5 in flight, and both batches are credited in
  // full: 3 * 5 and 2 * 4.
  Away();
  Notes(2, 4);
  EXPECT_EQ(pile->count(), 2) << "new notes lie from slot 0 again";
  EXPECT_EQ(pile->stacks[0]->localPosition(), pile->SlotPosition(0));
  Touch();
  EXPECT_EQ(InFlight(), 5);
  Run(1);
  EXPECT_EQ(MoneyManager::money(), before + 15 + 8);
}

TEST_F(MoneyCollectorTest, EachThiefNoteIsPickedUpOnceAndTheLastOneStoresTheWallet) {
  g_thief.moneyOnPlane = 2;
  int before = MoneyManager::money();
  int stored = w.store->GetInt(StoredKeys::kMoney, -1);
  GameObject* first = ThiefNote({-5, 0, 0});
  // The notes lie 3 apart, beyond the reach of a collector volume 1 wide, so each one needs its
  // own walk.
  GameObject* second = ThiefNote({-5, 0, 3});
  player->SetPosition({-5, 0, 0});
  Run(kDt * 3);
  EXPECT_FALSE(first->GetComponent<BoxCollider>()->enabled()) << "picked up once";
  // The player stays on the note for a whole second, yet its 7 is credited once because its
  // collider is off.
  Run(1);
  EXPECT_EQ(MoneyManager::money(), before + 7);
  EXPECT_EQ(w.store->GetInt(StoredKeys::kMoney, -1), stored) << "not stored yet";
  EXPECT_EQ(first->parent(), pool->SubPool("MoneyImage")) << "back in the pool";
  EXPECT_EQ(g_thief.moneyOnPlane, 1);
  player->SetPosition({-5, 0, 3});
  Run(1);
  EXPECT_EQ(MoneyManager::money(), before + 14);
  EXPECT_EQ(g_thief.moneyOnPlane, 0);
  EXPECT_EQ(second->parent(), pool->SubPool("MoneyImage"));
  EXPECT_EQ(w.store->GetInt(StoredKeys::kMoney, -1), before + 14);
  int saved = 0;
  // Counts the saves over both pickups: the first leaves a note on the floor and stores nothing,
  // the second takes the last one and stores the balance.
  for (const LogLine& l : w.log.lines()) saved += l.text == "money saved";
  EXPECT_EQ(saved, 1);
}

TEST_F(MoneyCollectorTest, TheTutorialHearsTheFirstPickupTheUpgradeOfferAndTheVersusHandOff) {
  auto* tutorial = w.scene.CreateObject("Tutorial")->AddComponent<FakeTutorial>();
  auto* upgrades = w.scene.CreateObject("Upgrades")->AddComponent<UpgradeManager>();
  upgrades->upgrades.resize(2);
  Run(kDt);
  struct Case {
    int step;
    bool tutorialActive;
    int price;
    std::vector<std::string> calls;
    bool upgradeShowed;
    int backButtons;
  };
  // A price of 0 can be paid from any balance, while 100000 keeps the upgrade offer away. At steps
  // 4 and 10 an affordable upgrade starts step 10 and is marked as shown; at step 11 it does
  // nothing. Step 9 ends the tutorial. Step 13 also ends it, brings up the back button and hides
  // the main canvas, but not when the tutorial is inactive.
  const Case cases[] = {
      {9, true, 100000, {"end"}, false, 0},
      {10, true, 0, {"start 10 saved"}, true, 0},
      {10, true, 100000, {}, false, 0},
      {4, true, 0, {"start 10 saved"}, true, 0},
      {11, true, 0, {}, false, 0},
      {13, true, 100000, {"end"}, false, 1},
      {13, false, 100000, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    tutorial->calls.clear();
    w.store->SetInt(StoredKeys::kCurrentTutorial, c.step);
    w.store->SetInt(StoredKeys::kTutorialActive, c.tutorialActive ? 1 : 0);
    // What one case stores would carry into the next, so the mark of a shown offer is cleared each
    // time.
    w.store->SetInt(StoredKeys::kIsUpgradeShowed, 0);
    // The offer is steered by the price of the second upgrade, which is why the list was sized to
    // two.
    upgrades->upgrades[1].upgradePrices = {c.price};
    screens.backButtons = 0;
    // The hand-off at step 13 switches the canvas off, so it is switched on again before each
    // case.
    CanvasManager::instance->gameObject().SetActive(true);
    Notes(1, 1);
    Touch();
    Run(1);
    Away();
    EXPECT_EQ(tutorial->calls, c.calls);
    EXPECT_EQ(w.store->GetInt(StoredKeys::kIsUpgradeShowed, 0), c.upgradeShowed ? 1 : 0);
    EXPECT_EQ(screens.backButtons, c.backButtons);
    EXPECT_EQ(CanvasManager::instance->gameObject().activeSelf(), c.backButtons == 0) << "the main canvas";
  }
}

}  // namespace
}  // namespace bistro
