/*
 * Checks purchase zones that take money while the player stands in them. A stay first runs through
 * a delay, then each physics step moves a tick of money from the wallet to the zone, until the
 * price is reached and the zone opens its item. The amount paid and the bought state are stored
 * under keys made of the zone's name and level, so they survive a restart and are shared by zones
 * with equal keys. Tests create their zones inside Build's callback, so that the fields are filled
 * before the world boots. Steps are counted exactly, because one step more or less is one payment.
 */
#include "economy/ownership.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"

namespace bistro::economy_testing {
namespace {

using OwnershipTest = EconomyFixture;

// Physics steps standing in the zone before the first payment: the contact
// begins on the step after the player arrives, and the first payment comes
// once the time stood exceeds 0.55 s.
constexpr int kStepsBeforeFirstPayment = 28;

struct PaymentCase {
  const char* name;
  int price;
  int money;
  int payments;  // physics steps of paying
  int paid;
  int left;      // in the wallet
  bool bought;
};

TEST_F(OwnershipTest, PaymentsComeOncePerPhysicsStepInTicksOfAThirtiethOfThePrice) {
  // The tick is the price divided by 30 in whole numbers, and at least 1: 300 and 310 both give
  // 10, while 29 would give 0 and so pays 1. A price of 310 therefore needs a 31st payment. A
  // wallet of 25 pays 10, 10 and 5 and then nothing for the remaining steps.
  const PaymentCase cases[] = {
      {"thirty payments of 10 open a price of 300", 300, 1000, 30, 300, 700, true},
      {"one payment short of it", 300, 1000, 29, 290, 710, false},
      {"a wallet smaller than the step pays what it holds, then nothing", 300, 25, 10, 25, 0, false},
      {"a price under 30 is paid 1 at a time", 29, 100, 10, 10, 90, false},
      {"a price under 30 opens after as many payments", 29, 100, 29, 29, 71, true},
      {"the last step is what remains", 310, 1000, 31, 310, 690, true},
  };
  for (const PaymentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one zone name and so one set of keys; without a new store, a case would
    // start from the amount the previous one paid.
    Fresh();
    Ownership* zone = nullptr;
    Build(c.money, [&] { zone = Zone("Stove", {0, 0, 0}, c.price); });
    StandIn(*zone);
    // Stops one step short of the first payment, so that the steps that follow are payments one
    // for one.
    Steps(kStepsBeforeFirstPayment - 1);
    EXPECT_EQ(zone->takenAmount, 0);
    Steps(c.payments);
    EXPECT_EQ(zone->takenAmount, c.paid);
    EXPECT_EQ(MoneyManager::money(), c.left);
    EXPECT_EQ(zone->opened(), c.bought);
    EXPECT_EQ(StoredInt("Stovemoneylevel0"), c.paid);
    if (!c.bought) {
      EXPECT_EQ(zone->openingAmountTxt->text, std::to_string(c.price - c.paid));
    }
    EXPECT_FLOAT_EQ(zone->filledIMG->fillAmount(), static_cast<float>(c.paid) / static_cast<float>(c.price));
  }
}

TEST_F(OwnershipTest, AnyBodyEnteringAndSteppingOutAndInRestartTheDelay) {
  Ownership* zone = nullptr;
  GameObject* helper = nullptr;
  Build(1000, [&] {
    zone = Zone("Stove", {0, 0, 0}, 300);
    helper = w().scene.CreateObject("Helper");
    helper->SetTag("TrayHelper");
    helper->SetPosition(kAway);
    helper->AddComponent<Rigidbody>()->isKinematic = true;
    helper->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.5f};
  });
  StandIn(*zone);
  Steps(20);
  Leave();
  StandIn(*zone);
  // The two stays make 0.8 s together, which would be past the delay if they were added up.
  Steps(20);
  EXPECT_EQ(zone->takenAmount, 0) << "out and back in starts the wait again";
  // Half a unit from the centre is well inside the zone, which reaches 1 to each side. The player
  // has not moved, so a restarted wait can come from the helper alone.
  helper->SetPosition({0.5f, 0, 0});
  Steps(20);
  EXPECT_EQ(zone->takenAmount, 0) << "a helper walking in starts it again too";
  // These 8 steps and the 20 before them complete the 28 counted from the helper's arrival.
  Steps(kStepsBeforeFirstPayment - 20);
  EXPECT_EQ(zone->takenAmount, 10);
}

TEST_F(OwnershipTest, APaidZonePopsItsItemInBesideThePlayerAndLogsThePurchase) {
  Ownership* zone = nullptr;
  GameObject *next = nullptr, *old = nullptr;
  BoxCollider* blocker = nullptr;
  Build(1000, [&] {
    zone = Zone("Stove", {0, 0, 0}, 300, 2);
    next = w().scene.CreateObject("NextZone");
    next->SetActive(false);
    old = w().scene.CreateObject("Fence");
    zone->afterUnlocks = {next};
    zone->afterLocks = {old};
    blocker = w().scene.CreateObject("Blocker")->AddComponent<BoxCollider>();
    zone->boxCol = blocker;
  });
  GameObject* item = zone->root.get();
  StandIn(*zone);
  std::size_t flushes = Flushes();
  // The delay leaves 27 steps and 30 payments of 10 make up the price, so the zone opens on the
  // very last step. The checks below depend on that: a few steps later the pop-in would be over
  // and the player free to move.
  Steps(kStepsBeforeFirstPayment - 1 + 30);

  ASSERT_TRUE(zone->opened());
  // The stored key uses the level as it is, 2, while the logged event counts levels from 1 and
  // says level3.
  EXPECT_EQ(StoredInt("Stovelevel2"), 1);
  EXPECT_GT(Flushes(), flushes) << "a purchase reaches the save at once";
  EXPECT_EQ(StoredInt("money"), 700) << "with the balance it left";
  EXPECT_TRUE(w().log.Contains("level3_Stove_purchased300"));
  ASSERT_EQ(content->childCount(), 1);
  EXPECT_EQ(content->child(0)->GetComponentInChildren<Text>()->text, "level3_Stove_purchased300");
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(old->activeSelf());
  EXPECT_FALSE(blocker->enabled());
  EXPECT_FALSE(zone->GetComponent<BoxCollider>()->enabled()) << "the zone's own trigger goes off";
  EXPECT_FALSE(zone->uiRoot->activeSelf());
  EXPECT_EQ(w().haptics.Count(HapticPulse::Light), 1u) << "the purchase is felt";

  // The item pops in; the player stands at the landing point, held still
  // until the pop-in ends.
  EXPECT_TRUE(item->activeSelf());
  EXPECT_LT(item->localScale().x, 1.0f);
  Vec3 landing = zone->afterUnlockPoint->position();
  EXPECT_NEAR(player->position().z, landing.z, 1e-4f);
  PlayerController* pc = PlayerController::Instance();
  EXPECT_FALSE(pc->canMove);
  Run(0.3f);
  EXPECT_TRUE(pc->canMove);
  EXPECT_FLOAT_EQ(item->localScale().x, 1.0f);

  // The dust is a copy of the template at the dust point, at its scale.
  int dusts = 0;
  // The template hangs under the particles object, so a copy is found among the scene's roots. It
  // is counted once it is inactive again.
  for (const GameObject* root : w().scene.roots())
    if (root->name() == "Dust" && root->activeSelf() == false && root != dust) {
      ++dusts;
      EXPECT_FLOAT_EQ(root->localScale().x, 2.0f);
    }
  EXPECT_EQ(dusts, 1);

  // Bought for good: standing in it again takes nothing.
  int money = MoneyManager::money();
  Steps(60);
  EXPECT_EQ(MoneyManager::money(), money);
}

TEST_F(OwnershipTest, LeavingHalfWayKeepsWhatWasPaidAcrossARestart) {
  Ownership* zone = nullptr;
  Build(25, [&] { zone = Zone("Stove", {0, 0, 0}, 300); });
  StandIn(*zone);
  // The steps allow for more payments than the wallet can fill, so all 25 goes in and leaves the
  // balance at 0.
  Steps(kStepsBeforeFirstPayment + 10);
  EXPECT_EQ(zone->takenAmount, 25);
  Leave();
  EXPECT_EQ(StoredInt("money"), 0) << "leaving writes the balance the payments left";

  Restart();
  // The -1 keeps Build from writing a balance, so the wallet starts with what the restart carried
  // over.
  Build(-1, [&] { zone = Zone("Stove", {0, 0, 0}, 300); });
  EXPECT_EQ(zone->takenAmount, 25);
  EXPECT_EQ(zone->openingAmountTxt->text, "275");
  EXPECT_EQ(zone->nameText->text, "Stove");
  EXPECT_FLOAT_EQ(zone->filledIMG->fillAmount(), 25.0f / 300.0f);
  EXPECT_FALSE(zone->root->activeSelf());

  // More money, and the zone goes on from 25.
  MoneyManager::Increment(1000, false);
  StandIn(*zone);
  Steps(kStepsBeforeFirstPayment);
  EXPECT_EQ(zone->takenAmount, 35);
  // 265 is still owed: 26 payments of 10 and a last one of 5, which is 27 steps. The wallet gives
  // 275 in this run, not 300.
  Steps(27);
  EXPECT_TRUE(zone->opened());
  EXPECT_EQ(MoneyManager::money(), 1000 - 275);
}

TEST_F(OwnershipTest, ABoughtOrOpenByDefaultZoneShowsItsItemAtStart) {
  Ownership *free = nullptr, *bought = nullptr, *locked = nullptr;
  GameObject* next = nullptr;
  // Stored before Build, because a zone reads whether it was bought when it starts.
  w().store->SetInt("Counterlevel0", 1);
  Build(100, [&] {
    free = Zone("Crate", {0, 0, 0}, 50);
    free->isOpenDefault = true;
    bought = Zone("Counter", {10, 0, 0}, 50);
    next = w().scene.CreateObject("Next");
    next->SetActive(false);
    bought->afterUnlocks = {next};
    locked = Zone("Board", {20, 0, 0}, 50);
  });
  for (Ownership* open : {free, bought}) {
    EXPECT_TRUE(open->opened());
    EXPECT_TRUE(open->root->activeSelf());
    EXPECT_FLOAT_EQ(open->root->localScale().x, 1.0f);
    EXPECT_FALSE(open->uiRoot->activeSelf());
  }
  EXPECT_TRUE(next->activeSelf());
  EXPECT_FALSE(locked->opened());
  EXPECT_FALSE(locked->root->activeSelf());
  EXPECT_TRUE(locked->uiRoot->activeSelf());
  EXPECT_EQ(locked->openingAmountTxt->text, "50");
  EXPECT_FALSE(w().store->HasKey("Cratelevel0")) << "open by default needs nothing stored";
  EXPECT_FALSE(w().log.Contains("purchased")) << "a start logs no purchase";
}

TEST_F(OwnershipTest, ZonesOfOneNameAndLevelShareTheirStoredValues) {
  Ownership *a = nullptr, *b = nullptr, *otherLevel = nullptr;
  Build(1000, [&] {
    a = Zone("Stove", {0, 0, 0}, 300);
    b = Zone("Stove", {10, 0, 0}, 300);
    otherLevel = Zone("Stove", {20, 0, 0}, 300, 1);
  });
  StandIn(*a);
  // The 28th step pays first and four more follow, so five payments of 10 make 50.
  Steps(kStepsBeforeFirstPayment + 4);
  Leave();
  EXPECT_EQ(a->GetTakenMoney(), 50);
  // No one stood in B; it reports the 50 because it has the same name and level as A. The third
  // zone differs in level, so its key is another one.
  EXPECT_EQ(b->GetTakenMoney(), 50);
  EXPECT_EQ(otherLevel->GetTakenMoney(), 0);
}

TEST_F(OwnershipTest, APriceOfNothingOrLessTakesNoMoneyAndSaysSo) {
  for (int price : {0, -300}) {
    SCOPED_TRACE(price);
    Fresh();
    Ownership* zone = nullptr;
    Build(100, [&] { zone = Zone("Stove", {0, 0, 0}, price); });
    // The message is already there after Build, before anyone steps into the zone.
    EXPECT_TRUE(w().log.Contains("Ownership Stove: openAmount must be positive"));
    StandIn(*zone);
    Steps(kStepsBeforeFirstPayment + 30);
    EXPECT_EQ(MoneyManager::money(), 100);
    EXPECT_EQ(zone->takenAmount, 0);
    // At a price of 0 nothing is left to pay, yet the zone must not count as bought.
    EXPECT_FALSE(zone->opened());
  }
}

TEST_F(OwnershipTest, MoneyPaidBeyondALoweredPriceOpensTheZone) {
  // 400 paid against a price of 300 leaves nothing owed. The zone opens at the step of its first
  // payment, and the wallet keeps its 100.
  w().store->SetInt("Stovemoneylevel0", 400);
  Ownership* zone = nullptr;
  Build(100, [&] { zone = Zone("Stove", {0, 0, 0}, 300); });
  StandIn(*zone);
  Steps(kStepsBeforeFirstPayment);
  EXPECT_TRUE(zone->opened());
  EXPECT_EQ(MoneyManager::money(), 100);
}

TEST_F(OwnershipTest, AnEmptyWalletPaysNothing) {
  Ownership* zone = nullptr;
  Build(0, [&] { zone = Zone("Stove", {0, 0, 0}, 300); });
  StandIn(*zone);
  Steps(kStepsBeforeFirstPayment + 30);
  EXPECT_EQ(zone->takenAmount, 0);
  EXPECT_EQ(MoneyManager::money(), 0);
  // A purchase gives a light pulse, so a count of zero shows that none was signalled during the
  // stay.
  EXPECT_EQ(w().haptics.Count(HapticPulse::Light), 0u);
}

}  // namespace
}  // namespace bistro::economy_testing
