/*
 * Tests how the order manager links kinds of dish, their counters and the customers of a dinner.
 * Registration fills the lists and per-kind maps, a draw picks the distinct kinds on offer for a
 * wave, and CreateOrder hands out and counts orders from that draw. When a dinner starts,
 * CheckFoods counts the dishes on the counters, and reservations are then measured against those
 * counts to tell when a kind is finished. Registration therefore comes before the draw and the
 * count, and both come before orders or reservations.
 */
#include "dining/orders/service_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dining/dining_fixture.h"
#include "dining/orders/dinner_events.h"

namespace bistro {
namespace {

using dining_testing::DiningFixture;

// Stands in for the dinner manager.
struct FakeDinner : DinnerEvents {
  CallbackList started;
  CallbackList& OnDinnerStarted() override { return started; }
};
// The seam override takes a lambda without captures, so the fake local to a test is reached
// through this pointer.
FakeDinner* g_dinner = nullptr;

struct OrdersTest : DiningFixture {
  ServiceAreaSM* burger = nullptr;
  ServiceAreaSM* pizza = nullptr;
  // The counters exist after this but are not registered; a test calls Open for those it needs, in
  // the order it needs.
  void SetUp() override {
    DiningFixture::SetUp();
    MakePlayer();
    burger = Counter("BurgerCounter", {10, 0, 0}, PoolTypes::Hamburger, {"Hamburger"});
    pizza = Counter("PizzaCounter", {20, 0, 0}, PoolTypes::Pizza, {"Pizza"});
  }
  // Kinds sellable without a counter each: registered as a cook station's
  // zone does, the counters' side left out.
  void Sellable(std::initializer_list<PoolTypes> kinds) {
    // The offer goes up only when registration succeeds, so a repeated kind does not raise it.
    for (PoolTypes kind : kinds)
      if (orders->AdjustOrderLists(kind)) orders->IncreaseMaxOrderCount();
  }
  // Each dish is added as a ready plate and then given the counter's own kind. A plate the counter
  // refuses is skipped, so fewer than n can land.
  void Stock(ServiceAreaSM& counter, int n) {
    for (int i = 0; i < n; ++i)
      if (counter.AddStack("PlateReady", counter.gameObject().position(), 1.5f, false, false))
        counter.GiveNewTypeToReadyFood(counter.type, 0, false);
  }
};

TEST_F(OrdersTest, RegistrationFillsTheListsAndMapsInOpeningOrder) {
  // The pizza counter opens first although SetUp created it second, so the lists below can only
  // match if they follow the order of opening.
  Open(*pizza);
  Open(*burger);
  ASSERT_EQ(orders->serviceAreaSMList.size(), 2u);
  EXPECT_EQ(orders->serviceAreaSMList[0].get(), pizza);
  EXPECT_EQ(orders->activeOrderList, (std::vector<PoolTypes>{PoolTypes::Pizza, PoolTypes::Hamburger}));
  EXPECT_EQ(*orders->orderCountList.Find(PoolTypes::Hamburger), 0);
  EXPECT_EQ(orders->serviceAreaSMListByType.Find(PoolTypes::Hamburger)->get(), burger);
  EXPECT_EQ(*orders->customerNumberListByType.Find(PoolTypes::Pizza), 0);
  EXPECT_EQ(*orders->initialFoodCountsByType.Find(PoolTypes::Pizza), 0);
  EXPECT_EQ(orders->maxOrderCount(), 2);
}

TEST_F(OrdersTest, ASecondRegistrationStopsWhereTheMapRefusesItAndSaysWhat) {
  Open(*burger);
  // The same counter again: it is listed twice, the maps keep one entry.
  EXPECT_FALSE(orders->AdjustServiceAreaLists(*burger));
  // The list is appended to before the map refuses the duplicate, so the two sizes differ from
  // here on: 2 listed, 1 mapped.
  EXPECT_EQ(orders->serviceAreaSMList.size(), 2u);
  EXPECT_EQ(orders->customerNumberListByType.size(), 1);
  EXPECT_EQ(LogLinesWith("a counter of Hamburger registered twice (BurgerCounter)"), 1);
  // The same kind again: appended, not counted, and the offer not raised.
  Sellable({PoolTypes::Hamburger});
  EXPECT_EQ(orders->activeOrderList.size(), 2u);
  EXPECT_EQ(orders->orderCountList.size(), 1);
  EXPECT_EQ(orders->maxOrderCount(), 1);
  EXPECT_EQ(LogLinesWith("the kind Hamburger registered twice"), 1);
  // A level authored with two counters for one kind.
  orders->orderDataList.push_back({PoolTypes::Pizza, pizza, 5});
  // The first counter named for a kind keeps its place in the map; the second is refused and
  // logged.
  orders->orderDataList.push_back({PoolTypes::Pizza, burger, 5});
  EXPECT_FALSE(orders->AdjustOrderLists(PoolTypes::Pizza));
  EXPECT_EQ(orders->serviceAreaSMListByType.Find(PoolTypes::Pizza)->get(), pizza);
  EXPECT_EQ(LogLinesWith("orderDataList names a counter for Pizza twice"), 1);
  // CheckFoods counts the doubly listed counter's dishes twice, as listed.
  Stock(*burger, 2);
  orders->CheckFoods();
  EXPECT_EQ(orders->foodAmount, 4);
  // The total doubles because the counter is walked twice, but the entry for its kind holds the 2
  // dishes really there.
  EXPECT_EQ(*orders->initialFoodCountsByType.Find(PoolTypes::Hamburger), 2);
}

TEST_F(OrdersTest, TheOfferRisesByOneAndStopsAtThree) {
  struct Case {
    int raises;
    int expected;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 3}, Case{10, 3}}) {
    // Raises add up, so each case starts from a new manager: 3 raises give 3, and the fourth and
    // later ones change nothing.
    ServiceManager* m = Object("Level")->AddComponent<ServiceManager>();
    for (int i = 0; i < c.raises; ++i) m->IncreaseMaxOrderCount();
    EXPECT_EQ(m->maxOrderCount(), c.expected) << c.raises << " raises";
  }
}

TEST_F(OrdersTest, TheDrawOffersDistinctKindsUpToTheOffer) {
  orders->AdjustCanBeOrderedList();
  EXPECT_TRUE(orders->canBeOrderedList.empty()) << "nothing open, nothing offered";

  Sellable({PoolTypes::Hamburger, PoolTypes::Pizza, PoolTypes::Taco, PoolTypes::Nachos});
  ASSERT_EQ(orders->maxOrderCount(), 3);
  std::set<PoolTypes> everOffered;
  std::set<std::vector<PoolTypes>> orders_seen;
  // Each wave leaves out one of the four kinds, so it takes many waves to see every kind offered.
  for (int wave = 0; wave < 40; ++wave) {
    orders->AdjustCanBeOrderedList();
    const auto& offered = orders->canBeOrderedList;
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(std::set<PoolTypes>(offered.begin(), offered.end()).size(), 3u) << "no kind twice";
    everOffered.insert(offered.begin(), offered.end());
    // Whole vectors are kept, so a different order of the same three kinds also counts as variety.
    orders_seen.insert(offered);
  }
  EXPECT_EQ(everOffered.size(), 4u) << "every kind gets its turn";
  EXPECT_GT(orders_seen.size(), 1u) << "the draw varies from wave to wave";
  EXPECT_EQ(LogLinesWith("sellable"), 0);
}

TEST_F(OrdersTest, TheDrawWithFewerKindsThanTheOfferOffersEveryKindThereIs) {
  // Offers raised without kinds to match, and a kind registered twice.
  orders->IncreaseMaxOrderCount();
  orders->IncreaseMaxOrderCount();
  orders->IncreaseMaxOrderCount();
  orders->AdjustOrderLists(PoolTypes::Pizza);
  // The refused repeat still lands in activeOrderList, which ends up with three entries but two
  // kinds. The draw has to compare the offer of 3 with the distinct kinds, or it would offer pizza
  // twice.
  orders->AdjustOrderLists(PoolTypes::Pizza);
  orders->AdjustOrderLists(PoolTypes::Taco);
  orders->AdjustCanBeOrderedList();
  auto offered = orders->canBeOrderedList;
  // The draw's order is random, so the copy is sorted by enum value before it is compared.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<PoolTypes>{PoolTypes::Pizza, PoolTypes::Taco}));
  EXPECT_EQ(LogLinesWith("3 kinds to offer but only 2 sellable; offering every one there is"), 1);
}

TEST_F(OrdersTest, OrdersAreCountedPerKindForTheWaveAndResetAfterIt) {
  Open(*burger);
  Open(*pizza);
  // Without a draw there is nothing to choose from, and CreateOrder answers None although two
  // counters are open.
  EXPECT_EQ(orders->CreateOrder(), PoolTypes::None) << "nothing offered before the draw";
  orders->AdjustCanBeOrderedList();
  int total = 0;
  for (int i = 0; i < 12; ++i) {
    PoolTypes order = orders->CreateOrder();
    ASSERT_TRUE(order == PoolTypes::Hamburger || order == PoolTypes::Pizza);
    ++total;
  }
  int burgers = *orders->orderCountList.Find(PoolTypes::Hamburger);
  int pizzas = *orders->orderCountList.Find(PoolTypes::Pizza);
  // The per-kind counts add up to the 12 orders made, so each order is counted once and under its
  // own kind.
  EXPECT_EQ(burgers + pizzas, total);
  EXPECT_GT(burgers, 0);
  EXPECT_GT(pizzas, 0);
  // The reset sets the counts to 0 but keeps the keys, since the lookups below still have to find
  // both kinds.
  orders->ResetOrderCounts();
  EXPECT_EQ(*orders->orderCountList.Find(PoolTypes::Hamburger), 0);
  EXPECT_EQ(*orders->orderCountList.Find(PoolTypes::Pizza), 0);
}

TEST_F(OrdersTest, TheDinnerCountsTheDishesOnTheCountersAndReservationsFinishAKind) {
  Open(*burger);
  Open(*pizza);
  Stock(*burger, 2);
  Stock(*pizza, 1);
  orders->customerNumber = 4;
  orders->CheckFoods();
  EXPECT_EQ(orders->foodAmount, 3);
  EXPECT_EQ(orders->initialFoodCount, 3);
  EXPECT_EQ(orders->customerNumber, 0);
  EXPECT_EQ(*orders->initialFoodCountsByType.Find(PoolTypes::Hamburger), 2);

  struct Step {
    PoolTypes reserve;
    bool burgerFinished;
    bool pizzaFinished;
  };
  // The steps add up on the same dinner. With 2 burgers and 1 pizza counted, one reservation
  // finishes the pizza, while the burgers finish at the second. The None row checks the state
  // before anyone reserves.
  const Step steps[] = {
      {PoolTypes::None, false, false},
      {PoolTypes::Pizza, false, true},
      {PoolTypes::Hamburger, false, true},
      {PoolTypes::Hamburger, true, true},
  };
  for (const Step& s : steps) {
    if (s.reserve != PoolTypes::None) orders->ReserveFood(s.reserve);
    EXPECT_EQ(orders->IsFoodFinished(PoolTypes::Hamburger), s.burgerFinished) << PoolTypeName(s.reserve);
    EXPECT_EQ(orders->IsFoodFinished(PoolTypes::Pizza), s.pizzaFinished) << PoolTypeName(s.reserve);
  }
  // One more burger delivered: one more customer can take a tray for it.
  orders->CountDeliveredDish(PoolTypes::Hamburger);
  // The delivery lifts the burger count to 3 against 2 reservations, so the kind is open again,
  // and both totals go from 3 to 4.
  EXPECT_FALSE(orders->IsFoodFinished(PoolTypes::Hamburger));
  EXPECT_EQ(orders->foodAmount, 4);
  EXPECT_EQ(orders->initialFoodCount, 4);
  // Removing food lowers only what is left, while adding raises both totals: 4 - 3 + 10 = 11 left,
  // and 4 + 10 = 14 for the dinner as a whole.
  orders->RemoveFood(3);
  orders->AddFood(10);
  EXPECT_EQ(orders->foodAmount, 11);
  EXPECT_EQ(orders->initialFoodCount, 14);
  // The next dinner starts over from the counters.
  orders->CheckFoods();
  EXPECT_EQ(*orders->customerNumberListByType.Find(PoolTypes::Hamburger), 0);
  EXPECT_FALSE(orders->IsFoodFinished(PoolTypes::Hamburger));
}

TEST_F(OrdersTest, AKindWithoutACounterIsFinishedAndNamedInTheLog) {
  Open(*burger);
  EXPECT_TRUE(orders->IsFoodFinished(PoolTypes::Taco));
  EXPECT_EQ(LogLinesWith("no counter registered for Taco"), 1);
  orders->ReserveFood(PoolTypes::Taco);
  orders->CountDeliveredDish(PoolTypes::Taco);
  EXPECT_EQ(orders->foodAmount, 1) << "the dish still counts in the dinner's total";
  // Neither call may create an entry for an unregistered kind, or a kind no counter serves could
  // start to look available.
  EXPECT_FALSE(orders->customerNumberListByType.Contains(PoolTypes::Taco));
  EXPECT_TRUE(orders->IsFoodFinished(PoolTypes::Taco)) << "and the kind stays finished";
  // Each of the four calls naming the taco logs once: the two finished checks, the reservation and
  // the delivery.
  EXPECT_EQ(LogLinesWith("no counter registered for Taco"), 4);
}

TEST_F(OrdersTest, TheDinnerStartCountsTheFoodOnTheCountersFromTheFirstFrameOn) {
  FakeDinner dinner;
  g_dinner = &dinner;
  // The override has to be in place before the new manager's first frame, because that is when it
  // looks up the dinner events and subscribes.
  const Seam<DinnerEvents>::Override useFake{[]() -> DinnerEvents* { return g_dinner; }};
  ServiceManager* level = Object("Level")->AddComponent<ServiceManager>();
  dinner.started.Invoke();
  EXPECT_EQ(level->foodAmount, 0);
  level->AdjustServiceAreaLists(*burger);
  Stock(*burger, 3);
  level->customerNumber = 2;
  dinner.started.Invoke();
  EXPECT_EQ(level->foodAmount, 0) << "subscribed at its first frame, not before";
  w.Frame(kFrame);
  dinner.started.Invoke();
  EXPECT_EQ(level->foodAmount, 3);
  EXPECT_EQ(level->customerNumber, 0);
  // The manager is destroyed while the fake's callback list lives on, so its subscription must end
  // with it; otherwise the last Invoke would call into a destroyed component.
  level->gameObject().scene().Destroy(&level->gameObject());
  w.Frame(kFrame);
  dinner.started.Invoke();  // a manager gone hears nothing
  g_dinner = nullptr;
}

TEST_F(OrdersTest, TheLastManagerCreatedIsTheInstance) {
  EXPECT_EQ(ServiceManager::instance.get(), orders);
  // The newest manager takes over as soon as it is added, with no frame needed, and the earlier
  // one stays in the scene.
  ServiceManager* later = Object("Later")->AddComponent<ServiceManager>();
  EXPECT_EQ(ServiceManager::instance.get(), later);
}

}  // namespace
}  // namespace bistro
