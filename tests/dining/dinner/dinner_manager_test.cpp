/*
 * Exercises the dinner manager as the hub of a dinner: a start or an end flips its state, raises
 * an event, and acts on the start button, the table index and the versus offer. The two ends
 * differ in the event they raise. Subscribers append words to one string, so both the events and
 * their order can be compared. Other systems find the manager, and it finds the offer, through
 * seams, which a test can override.
 */
#include "dining/dinner/dinner_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "dining/dinner/versus_offer.h"
#include "dining/orders/service_manager.h"
#include "dining/tables/tables_fixture.h"

namespace bistro {
namespace {

using tables_testing::TablesFixture;

struct FakeOffer : VersusOffer {
  std::string calls;
  bool request = false;
  void EnableCanvasReady() override { calls += "enable "; }
  void DisableCanvasReady() override { calls += "disable "; }
  bool pvpButtonRequest() const override { return request; }
};
// The seam override below takes a lambda that captures nothing, so it reaches the test's local
// fake through this pointer.
FakeOffer* g_offer = nullptr;

struct DinnerManagerTest : TablesFixture {
  DinnerManager* dinner = nullptr;
  Button* button = nullptr;
  std::string heard;
  CallbackConnection started, ended, mapChange;

  void SetUp() override {
    TablesFixture::SetUp();
    button = Object("StartDinner")->AddComponent<Button>();
    dinner = Object("Dinner")->AddComponent<DinnerManager>();
    dinner->startDinnerButton = button;
    started = dinner->OnDinnerStarted().Add([this] { heard += "started "; });
    ended = dinner->OnDinnerEnded().Add([this] { heard += "ended "; });
    mapChange = dinner->OnMapChangeDinnerEnded().Add([this] { heard += "mapchange "; });
  }
};

TEST_F(DinnerManagerTest, ADinnerRunsFromItsStartToEitherEndAndEachRaisesItsOwnEvent) {
  EXPECT_FALSE(dinner->OnDinner());
  dinner->StartDinner();
  EXPECT_TRUE(dinner->OnDinner());
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(heard, "started ");

  // A value other than 0 is set before each end, so the reset by that end can be seen; both kinds
  // of end must do it.
  tables->tableIndex = 3;
  dinner->EndDinner();
  EXPECT_FALSE(dinner->OnDinner());
  EXPECT_EQ(tables->tableIndex, 0);
  EXPECT_EQ(heard, "started ended ");

  dinner->StartDinner();
  tables->tableIndex = 2;
  dinner->EndMapChangeDinner();
  EXPECT_FALSE(dinner->OnDinner());
  EXPECT_EQ(tables->tableIndex, 0);
  EXPECT_EQ(heard, "started ended started mapchange ");
}

TEST_F(DinnerManagerTest, EventsWithoutSubscribersAndSubscribersGoneAreHarmless) {
  started.Disconnect();
  ended.Disconnect();
  mapChange.Disconnect();
  // With the tables gone as well, an end has no table index to reset and must still finish. The
  // map-change end then also runs with no dinner going on.
  tables->gameObject().scene().Destroy(&tables->gameObject());
  w.Frame(kStep);
  dinner->StartDinner();
  dinner->EndDinner();
  dinner->EndMapChangeDinner();
  EXPECT_EQ(heard, "");
  EXPECT_FALSE(dinner->OnDinner());
}

TEST_F(DinnerManagerTest, TheVersusOfferGoesDownAtTheStartAndComesBackAtAnEndOnlyWhenAskedFor) {
  FakeOffer offer;
  g_offer = &offer;
  const Seam<VersusOffer>::Override useFake{[]() -> VersusOffer* { return g_offer; }};
  dinner->StartDinner();
  dinner->EndDinner();
  EXPECT_EQ(offer.calls, "disable ");
  // The request is read at the end of a dinner, not at its start: every start adds "disable", and
  // from here on each end adds "enable".
  offer.request = true;
  dinner->StartDinner();
  dinner->EndDinner();
  dinner->StartDinner();
  dinner->EndMapChangeDinner();
  EXPECT_EQ(offer.calls, "disable disable enable disable enable ");
  // The fake dies with this test, so the pointer is cleared and no later test can reach it.
  g_offer = nullptr;
}

TEST_F(DinnerManagerTest, TheOrderManagerHearsTheStartThroughTheDinnerSeam) {
  EXPECT_EQ(Seam<DinnerEvents>::Find(), dinner);
  auto* orders = Object("Orders")->AddComponent<ServiceManager>();
  // The order manager subscribes in its first frame; without this one the start would pass unheard
  // and customerNumber would stay 4.
  w.Frame(kStep);
  orders->customerNumber = 4;
  dinner->StartDinner();
  EXPECT_EQ(orders->customerNumber, 0) << "the food was counted for the dinner";
}

TEST_F(DinnerManagerTest, ASecondDinnerManagerGivesWayToTheFirst) {
  GameObject* second = Object("Dinner2");
  // The later manager loses its whole object, not just the component, which is why the path lookup
  // below finds nothing.
  second->AddComponent<DinnerManager>();
  w.Frame(kStep);
  EXPECT_EQ(DinnerManager::Instance(), dinner);
  EXPECT_EQ(w.scene.FindByPath("Dinner2"), nullptr);
}

}  // namespace
}  // namespace bistro
