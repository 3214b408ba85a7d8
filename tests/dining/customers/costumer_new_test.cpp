/*
 * Follows the customers of a wave through a dinner: to the counters, to a seat, through the meal,
 * past the money pile and back to the pool. Since these states come and go, each test samples the
 * customers frame by frame inside the RunUntil condition and notes what it sees in maps. The
 * totals are compared once the dinner is over. ReadyAndStart has to follow Load, as it waits for
 * the wave and then stands the player in the dinner zone.
 */
#include "dining/customers/costumer_new.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "dining/counters/service_area_sm.h"
#include "dining/customers/restaurant_fixture.h"
#include "platform/present/animator.h"
#include "stacks/money_price.h"
#include "stacks/money_stack_manager.h"
#include "stacks/table_stack_manager.h"
#include "stacks/tray_take_stack_manager.h"
#include "stacks/tray_behavior.h"
#include "dining/tables/table_ownership.h"
#include "platform/present/mesh_renderer.h"

namespace bistro {
namespace {

using customers_testing::RestaurantFixture;

class CostumerNewTest : public RestaurantFixture {
 protected:
  // Written before a test calls Load, so the value is in the store when the scene boots.
  void SetUp() override { w.store->SetInt("CurrentTutorial*", 100); }

  ServiceAreaSM* Counter(const char* name) const {
    return Find(std::string("Restaurant/Dining/") + name)->GetComponent<ServiceAreaSM>();
  }
  MoneyStackManager* MoneyPile() const { return Find("Restaurant/Trays/MoneyPile")->GetComponent<MoneyStackManager>(); }
  TrayTakeStackManager* TrayLine() const {
    return Find("Restaurant/Trays/TrayLine")->GetComponent<TrayTakeStackManager>();
  }
  // Keeps the order of activeSeats, which the seating check relies on.
  std::vector<GameObject*> Seats() const {
    std::vector<GameObject*> out;
    for (const ObjRef& r : tables->activeSeats) out.push_back(r.get());
    return out;
  }
  // The customer sitting (or walking to) `seat`, or none.
  static CostumerNew* On(const GameObject* seat) {
    for (GameObject* ch : seat->children())
      if (auto* c = ch->GetComponent<CostumerNew>()) return c;
    return nullptr;
  }
  // Ready, then started by the player standing in the dinner zone.
  void ReadyAndStart() {
    ASSERT_TRUE(RunUntil([&] { return controller->readyToDinner; }, 8));
    ASSERT_TRUE(StartDinner());
  }
};

TEST_F(CostumerNewTest, AWaveIsServedSeatedInSeatOrderEatsPaysItsCounterPriceAndEndsTheDinner) {
  Load();
  ReadyAndStart();
  const double started = Now();
  // Taken once, before anyone leaves. Customers go back to the pool and are not destroyed, so
  // these pointers stay valid as map keys after the dinner.
  const std::vector<CostumerNew*> wave = Wave();
  std::map<const CostumerNew*, int> owed;
  std::vector<const CostumerNew*> seated;
  std::map<const CostumerNew*, double> satAt, stoodAt;
  int notes = 0, paid = 0;
  const int pileBefore = MoneyPile()->count();
  ASSERT_TRUE(RunUntil([&] {
    for (CostumerNew* c : wave) {
      // Noted the first time the customer is seen with food, to be compared later with the
      // counter's price and the notes on the pile.
      if (c->hasFood && !owed.count(c)) owed[c] = c->totalMoneyToGive;
      const GameObject* parent = c->gameObject().parent();
      const std::vector<GameObject*> seats = Seats();
      // A customer counts as seated once a seat is its parent, and is entered once, in order of
      // arrival.
      if (std::find(seats.begin(), seats.end(), parent) != seats.end() &&
          std::find(seated.begin(), seated.end(), c) == seated.end()) {
        seated.push_back(c);
        // Only the first round is checked: with four seats, arrivals one to four must take seats 0
        // to 3. Later arrivals take whichever seat has come free.
        if (seated.size() <= seats.size()) {
          EXPECT_EQ(parent, seats[seated.size() - 1]) << "the first ones take the seats in seat order";
        }
      }
      const bool sitting = c->anim->GetBool("is_sit");
      if (sitting && !satAt.count(c)) satAt[c] = Now();
      // Not sitting also holds before the meal, so standing up counts only after the customer has
      // been seen sitting.
      if (!sitting && satAt.count(c) && !stoodAt.count(c)) stoodAt[c] = Now();
    }
    return !OnDinner();
  }, 90)) << "the dinner ends once the wave has gone";
  EXPECT_GT(Now() - started, 5.0);

  // Everyone served sat, and ate for between 2.5 and 3.5 seconds.
  EXPECT_FALSE(owed.empty());
  EXPECT_EQ(seated.size(), owed.size());
  EXPECT_EQ(satAt.size(), owed.size());
  for (const auto& [c, at] : satAt) {
    ASSERT_TRUE(stoodAt.count(c));
    // The margin of 0.05 s covers about three frames of 1/64 s, as both moments are known only to
    // the frame.
    EXPECT_GE(stoodAt[c] - at, 2.5 - 0.05);
    EXPECT_LE(stoodAt[c] - at, 3.5 + 0.05);
  }
  // Each paid one note worth the price of its counter.
  for (const auto& [c, price] : owed) {
    const PoolTypes kind = c->order;
    // Maps the order to the counter that serves it; a kind other than Watermelon or Meat is looked
    // up at the burger counter.
    const char* counter = kind == PoolTypes::Watermelon ? "WatermelonCounter"
                          : kind == PoolTypes::Meat     ? "MeatCounter"
                                                        : "HamburgerCounter";
    EXPECT_EQ(price, Counter(counter)->price);
    paid += price;
  }
  MoneyStackManager* pile = MoneyPile();
  for (const ObjRef& r : pile->stacks) {
    ++notes;
    // The owed prices were added to paid above and the notes are taken off here. Debts of 10 and
    // 15 against notes of 10 and 15 end at 0.
    paid -= r->GetComponent<MoneyPrice>()->moneyPrice;
  }
  EXPECT_EQ(notes - pileBefore, static_cast<int>(owed.size()));
  EXPECT_EQ(paid, 0) << "the pile holds what the customers owed";

  // Every customer is back in the pool, the door closed, the counts reset;
  // about two seconds later the next wave stands at the spawn point.
  EXPECT_EQ(InPlay(), 0);
  EXPECT_TRUE(Find("Restaurant/DoorObstacle")->activeSelf());
  EXPECT_FALSE(Find("Restaurant/DinnerObstacles")->activeSelf());
  for (const auto& entry : orders->orderCountList.entries) EXPECT_EQ(entry.value, 0);
  Run(2.1f);
  EXPECT_EQ(WaveSizes().size(), 2u);
  // Equal only if the whole first wave is back in the pool; a customer left behind would make it
  // one more.
  EXPECT_EQ(InPlay(), WaveSizes().back());
  // Off, the level's switch lets every eaten-from tray go back to the pool.
  for (const Ref<TableOwnership>& t : tables->openedTables) EXPECT_EQ(t->tableStack->count(), 0);
}

TEST_F(CostumerNewTest, CustomersOfAKindWithNoDishLeftTurnBackAtTheTrayStationWithoutATray) {
  // The meat counter stands empty.
  Load([&] {
    ServiceAreaSM* meat = Counter("MeatCounter");
    // Emptied before the boot, so the counter starts without a dish. The objects are switched off
    // as well as dropped from the list, so none is left standing in view.
    for (const ObjRef& r : meat->stacks) r->SetActive(false);
    meat->stacks.clear();
  });
  ReadyAndStart();
  std::vector<CostumerNew*> meatEaters;
  for (CostumerNew* c : Wave())
    if (c->order == PoolTypes::Meat) meatEaters.push_back(c);
  ASSERT_FALSE(meatEaters.empty()) << "seed 1 draws meat orders";
  const GameObject* spawn = Find("Restaurant/Markers/Spawn");
  std::map<const CostumerNew*, bool> everHeldATray, turned, atSpawn;
  ASSERT_TRUE(RunUntil([&] {
    for (CostumerNew* c : meatEaters) {
      // A customer back in the pool has been moved to the idle point, so its position no longer
      // tells anything.
      if (!c->gameObject().activeInHierarchy()) continue;
      if (c->tray) everHeldATray[c] = true;
      if (c->pathCreator() == controller->costumerTrayBack.get()) turned[c] = true;
      // The wave starts out at the spawn point, so being there counts only after the customer has
      // been on the tray-back path.
      if (Distance(c->gameObject().position(), spawn->position()) < 0.01f && turned[c]) atSpawn[c] = true;
    }
    return !OnDinner();
  }, 90));
  for (CostumerNew* c : meatEaters) {
    EXPECT_FALSE(everHeldATray[c]);
    EXPECT_TRUE(turned[c]) << "on the tray-back path";
    EXPECT_TRUE(atSpawn[c]) << "and glided back to the spawn point";
    EXPECT_FALSE(c->gameObject().activeInHierarchy()) << "back in the pool";
  }
  // Trays went only to those served.
  int notes = 0;
  for (const ObjRef& r : MoneyPile()->stacks)
    if (r) ++notes;
  // The line starts with 10 trays and each served customer leaves one note, so with 6 notes 4
  // trays must remain.
  EXPECT_EQ(TrayLine()->count(), 10 - notes);
}

TEST_F(CostumerNewTest, WithTheLevelsSwitchOnEatenFromTraysStayOnTheTablesAsDirtyTrays) {
  // Without this switch the table stacks end the dinner empty, as the first test checks.
  Load([&] { tables->keepEatenTraysAsDirty = true; });
  ReadyAndStart();
  ASSERT_TRUE(RunUntil([&] { return !OnDinner(); }, 90));
  int dirty = 0;
  for (const Ref<TableOwnership>& t : tables->openedTables) {
    for (const ObjRef& r : t->tableStack->stacks) {
      ASSERT_TRUE(r);
      ++dirty;
      // The tray was on its way with the customer, so it has to end up under the table for the
      // seat to come free.
      EXPECT_EQ(r->parent(), &t->gameObject()) << "on its table, not on a seat";
      EXPECT_EQ(r->child(0)->GetComponent<MeshRenderer>()->material, "TrayDirty");
      EXPECT_EQ(r->GetComponent<TrayBehavior>()->mealHolder1->childCount(), 0) << "the dish was eaten";
    }
  }
  // Ties the trays to the money: one missing or counted twice on either side breaks the equality.
  EXPECT_EQ(dirty, MoneyPile()->count()) << "one dirty tray per customer who ate and paid";
  for (GameObject* seat : Seats()) EXPECT_EQ(seat->childCount(), 0) << "the seats are free again";
}

}  // namespace
}  // namespace bistro
