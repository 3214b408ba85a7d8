/*
 * Plays the meat and salad counters against a player carrying a pile of dishes and checks what
 * moves and which totals follow. The fixture sets up the player, an open burger counter and a tray
 * label; Make then adds the counter under test with its zone at kAt. Standing the player there and
 * running frames drives the intake, and the outcome is read from the counter, the orders, the
 * haptics and the fake tutorial.
 */
#include "dining/counters/dish_counter.h"

#include <gtest/gtest.h>

#include "dining/counters/meat_service_stack_manager.h"
#include "dining/counters/salad_service_stack_manager.h"
#include "dining/dining_fixture.h"

namespace bistro {
namespace {

using dining_testing::DiningFixture;

constexpr Vec3 kAt{10, 0, 0};

struct DishCounterTest : DiningFixture {
  ServiceAreaSM* burger = nullptr;
  TrayTextManager* label = nullptr;
  void SetUp() override {
    DiningFixture::SetUp();
    MakePlayer();
    carry->frontStackCapacity = 10;
    burger = Counter("BurgerCounter", {30, 0, 0}, PoolTypes::Hamburger, {"Hamburger"});
    Open(*burger);
    GameObject* station = Object("TrayLabel");
    label = station->AddComponent<TrayTextManager>();
    label->parent = Object("Warning", {}, station);
    label->trayCountObject = Object("Count", {}, station);
    label->text = label->parent->AddComponent<Text>();
    w.Frame(kFrame);
  }
  DishCounter* MakeMeat() { return Make<MeatServiceStackManager>(); }
  DishCounter* MakeSalad() { return Make<SaladServiceStackManager>(); }
  template <class C>
  C* Make() {
    GameObject* o = Object("SimpleCounter", kAt);
    auto* c = o->AddComponent<C>();
    // Set before the frame below is played, so the counter's first-frame steps already see its
    // capacity and types.
    c->maxCapacity = 2;
    c->types = {"Hamburger", "Meat"};
    c->baseCount = 1;
    c->baseDivider = 1;
    Zone(*o);
    w.Frame(kFrame);
    return c;
  }
};

TEST_F(DishCounterTest, TheSimpleCountersCountFoodOnlyAndTheSaladOneEndsTheServingStep) {
  struct Case {
    const char* name;
    DishCounter* (DishCounterTest::*make)();
    std::vector<std::string> tutorialCalls;
  };
  const Case cases[] = {
      {"meat", &DishCounterTest::MakeMeat, {}},
      {"salad", &DishCounterTest::MakeSalad, {"End(true)", "End(true)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* tutorial = Tutorial(7);
    DishCounter* counter = (this->*c.make)();
    orders->CheckFoods();
    // Both passes share one world, so this total goes back to 0 and each pass can expect 2 again.
    orders->initialFoodCount = 0;
    // Listed bottom to top. The two Hamburgers on top fill the capacity of 2, so the Meat at the
    // bottom stays although types names it.
    GiveDishes({PoolTypes::Meat, PoolTypes::Pizza, PoolTypes::Hamburger, PoolTypes::Hamburger});
    label->gameObject().SetActive(true);
    // Hidden first, so finding it active afterwards shows that the intake refreshed the label.
    label->parent->SetActive(false);
    // Pulses add up over both passes, so only the growth from here is compared.
    std::size_t pulses = w.haptics.Count(HapticPulse::Light);
    StandAt(player->gameObject(), kAt);
    Run(0.05f);
    EXPECT_EQ(counter->count(), 1);
    Run(1);
    EXPECT_EQ(counter->count(), 2) << "up to its capacity";
    EXPECT_EQ(FrontKinds(), (std::vector<PoolTypes>{PoolTypes::Meat, PoolTypes::Pizza}));
    EXPECT_EQ(counter->lastType, PoolTypes::Hamburger);
    EXPECT_EQ(orders->foodAmount, 2);
    EXPECT_EQ(orders->initialFoodCount, 2);
    EXPECT_EQ(*orders->initialFoodCountsByType.Find(PoolTypes::Hamburger), 0) << "no kind is counted";
    EXPECT_TRUE(label->parent->activeSelf()) << "the tray label was refreshed";
    EXPECT_EQ(w.haptics.Count(HapticPulse::Light) - pulses, 2u);
    EXPECT_EQ(tutorial->calls, c.tutorialCalls);
    // Only the player is served.
    Leave(player->gameObject());
    Run(0.1f);
    EXPECT_TRUE(counter->isStop);
    counter->gameObject().SetActive(false);
    tutorial->gameObject().SetActive(false);
    // Empties the tray of the Meat and Pizza left over, or the next pass would find them among its
    // own dishes.
    while (carry->RemoveFrontStack()) {
    }
  }
}

TEST_F(DishCounterTest, TheSimpleCountersGiveTheirTopDish) {
  auto* meat = Make<MeatServiceStackManager>();
  auto* salad = Make<SaladServiceStackManager>();
  for (DishCounter* c : {static_cast<DishCounter*>(meat), static_cast<DishCounter*>(salad)})
    for (int i = 0; i < 2; ++i) c->AddStack("PlateReady", kAt, 1.5f, false, false);
  // Remembered before the calls below, since taking the top dish changes what top() returns.
  GameObject* meatTop = meat->top();
  GameObject* saladTop = salad->top();
  EXPECT_EQ(meat->ReturnMeat(), meatTop);
  EXPECT_EQ(salad->ReturnSalad(), saladTop);
  EXPECT_EQ(meat->count(), 1);
  // ReturnSalad brought the count from 2 to 1, and merging a Tomato must leave it at 1: no dish is
  // added or taken.
  salad->MergeNewFood(PoolTypes::Tomato);
  EXPECT_EQ(salad->count(), 1);
}

}  // namespace
}  // namespace bistro
