/*
 * Puts a cook inside the dinner zone and watches the ring: standing still fills it at about one
 * unit a second, and a full ring runs the controller's sequence, which starts the dinner. The
 * stored tutorial step decides whether the zone is active at all, and the controller's readiness
 * decides whether the ring fills. MakeZone must run before the other helpers, since it creates the
 * zone, the ring and the cook they use. The fake controller and tutorial write down the calls they
 * get, so the order of calls is compared as text.
 */
#include "dining/dinner/dinner_area.h"

#include <gtest/gtest.h>

#include "dining/dinner/dinner_fixture.h"
#include "dining/dinner/tray_area_ui.h"

namespace bistro {
namespace {

using dinner_testing::DinnerFixture;

struct DinnerAreaTest : DinnerFixture {
  static constexpr Vec3 kZoneAt{0, 0, 10};
  DinnerArea* area = nullptr;
  Image* ring = nullptr;
  PlayerController* cook = nullptr;

  // The zone, authored with its ring and the controller; its first frame
  // runs with tutorial step `step` stored.
  void MakeZone(int step) {
    // The step has to be stored before the zone's first frame, which is when the zone settles
    // whether it stays active: with 7 it goes inactive, with 8 or 20 it stays.
    Step(step);
    GameObject* o = Object("DinnerArea", kZoneAt);
    auto* zone = o->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {3, 2, 3};
    area = o->AddComponent<DinnerArea>();
    o->AddComponent<TrayAreaUI>();
    ring = Object("Ring")->AddComponent<Image>();
    ring->SetFillAmount(0);
    area->filledImage = ring;
    area->customerController = &controller->gameObject();
    area->DinnerButton = Object("PopOut");
    // A test that makes a second zone keeps its first cook, so there is one player body to trigger
    // either zone.
    if (!cook) cook = ThePlayer(4)->gameObject().GetComponent<PlayerController>();
    w.Frame(kStep);
  }
  void StandIn() { cook->gameObject().SetPosition(kZoneAt); }
  void GoAway() { cook->gameObject().SetPosition(kAway); }
  void Walk(float seconds) {
    // The flag alone marks the cook as walking; the position stays the same, so the cook is still
    // inside the zone. Clearing it afterwards makes the next Run count as standing still.
    cook->is_moving = true;
    Run(seconds);
    cook->is_moving = false;
  }
};

TEST_F(DinnerAreaTest, BeforeItsTutorialStepTheZoneIsAbsentAndStartingADinnerEndsThatStep) {
  MakeZone(7);
  EXPECT_FALSE(area->gameObject().activeSelf());
  EXPECT_EQ(area->trayAreaUI.get(), area->GetComponent<TrayAreaUI>());
  area->gameObject().SetActive(true);  // the tutorial's unlock
  // The first zone goes, with a frame for the removal to take effect, before MakeZone points area
  // and ring at the second one.
  area->gameObject().scene().Destroy(&area->gameObject());
  w.Frame(kStep);

  MakeZone(8);
  EXPECT_TRUE(area->gameObject().activeSelf());
  controller->readyToDinner = true;
  StandIn();
  Run(1.1f);
  EXPECT_TRUE(dinner->OnDinner());
  EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"end"}));
}

TEST_F(DinnerAreaTest, WalkingThroughWithoutStoppingFillsNothing) {
  MakeZone(20);
  controller->readyToDinner = true;
  StandIn();
  Walk(2);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0);
  EXPECT_FLOAT_EQ(area->imgValue, 0);
  EXPECT_FALSE(dinner->OnDinner());
  EXPECT_TRUE(tutorial->calls.empty()) << "not at step 8";
}

TEST_F(DinnerAreaTest, TwoHalfSecondStopsStartTheDinnerAndTheRingStaysFullUntilThePlayerLeaves) {
  MakeZone(20);
  controller->readyToDinner = true;
  StandIn();
  Run(0.5f);
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.03f);
  Walk(0.3f);
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.03f) << "moving pauses the fill without resetting it";
  // The paused 0.5 plus 0.4 gives about 0.9, short of full; the next 0.15 takes it past 1 and the
  // dinner starts.
  Run(0.4f);
  EXPECT_FALSE(dinner->OnDinner());
  Run(0.15f);
  EXPECT_TRUE(dinner->OnDinner());
  EXPECT_EQ(controller->dinnerSequences, 1);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
  Run(1);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
  EXPECT_EQ(controller->dinnerSequences, 1) << "a full ring starts nothing more";
  GoAway();
  Run(0.1f);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0);
  EXPECT_FLOAT_EQ(area->imgValue, 0);
}

TEST_F(DinnerAreaTest, StandingThereWhileTheWaveSpawnsDoesNothingUntilItIsReady) {
  MakeZone(20);
  StandIn();
  Run(2);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0);
  // The cook has not moved since StandIn, so readiness alone must start the fill. It starts from
  // zero: the two seconds already spent waiting count for nothing.
  controller->readyToDinner = true;
  Run(0.5f);
  EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.03f);
  Run(0.6f);
  EXPECT_TRUE(dinner->OnDinner());
}

TEST_F(DinnerAreaTest, TheDoorOpensWithTheDinnerAndClosesAtEitherEnd) {
  MakeZone(20);
  dinner->StartDinner();
  // The rattle is stopped before the door opens, so the two motions don't both drive the wings.
  // Either end of a dinner adds just the close.
  EXPECT_EQ(controller->doors, "still open ");
  dinner->EndDinner();
  EXPECT_EQ(controller->doors, "still open close ");
  dinner->StartDinner();
  dinner->EndMapChangeDinner();
  EXPECT_EQ(controller->doors, "still open close still open close ");
  area->gameObject().scene().Destroy(&area->gameObject());
  w.Frame(kStep);
  dinner->StartDinner();
  dinner->EndDinner();
  EXPECT_EQ(controller->doors, "still open close still open close ") << "a zone gone hears nothing";
}

TEST_F(DinnerAreaTest, ThePopOutButtonGrowsOnceAndHidesAtOnce) {
  MakeZone(20);
  GameObject* button = area->DinnerButton.get();
  area->PopOutDinnerButton();
  EXPECT_TRUE(area->popOut);
  Run(0.3f);
  EXPECT_NEAR(button->localScale().x, 10, 0.01f);
  // With the scale put back to 1 by hand, a second growth would show up as a climb towards 10.
  button->SetLocalScale({1, 1, 1});
  area->PopOutDinnerButton();  // already out
  Run(0.3f);
  EXPECT_NEAR(button->localScale().x, 1, 0.01f);
  // No frame runs before the checks below, so hiding has to set the scale directly and not animate
  // it.
  area->HideDinnerButton();
  EXPECT_FALSE(area->popOut);
  EXPECT_NEAR(button->localScale().y, 0, 1e-6f);
}

}  // namespace
}  // namespace bistro
