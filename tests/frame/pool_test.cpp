/*
 * Checks the object pool that keeps a hidden sub-pool for each kind of template. Get() moves an
 * object from the sub-pool to Taken, and SendBack() returns it by its name or, failing that, by
 * its tag. Food boxes and plates are also reset on the way back, but only when the name matched.
 * Objects are told apart by their place in the tree, so the tests mostly check parents, child
 * order and child counts, along with the lines logged for unknown kinds.
 */
#include "frame/pool.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

// Counts lines, not occurrences: a line holding the text twice adds one.
int ErrorsContaining(const Log& log, std::string_view text) {
  int n = 0;
  for (auto& l : log.lines())
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

struct PoolTest : ::testing::Test {
  World w;
  Pool* pool = nullptr;
  GameObject* poolObject = nullptr;

  GameObject* Template(std::string name) {
    GameObject* t = w.scene.CreateObject(std::move(name), poolObject);
    return t;
  }
  // The templates must be children of the pool object before Boot(), as the pool makes its
  // sub-pools from them. Plates and food boxes get the parts their reset works on: twelve hidden
  // dishes, or seven parts with two children each. Other kinds stay bare objects.
  void Build(std::initializer_list<const char*> kinds) {
    w.scene.BeginLoading();
    poolObject = w.scene.CreateObject("Pool");
    poolObject->SetPosition({0, -50, 0});
    for (const char* k : kinds) {
      GameObject* t = Template(k);
      if (std::string_view(k) == "Plate") {
        t->AddComponent<PlateElementStackManager>();
        for (int i = 0; i < 12; ++i) w.scene.CreateObject("dish" + std::to_string(i), t)->SetActive(false);
      }
      if (std::string_view(k) == "FoodBox") {
        t->AddComponent<FoodElementStackManager>();
        t->SetTag("FoodBox");
        for (int i = 0; i < 7; ++i) {
          GameObject* ch = w.scene.CreateObject("part" + std::to_string(i), t);
          w.scene.CreateObject("a", ch);
          w.scene.CreateObject("b", ch);
        }
      }
    }
    pool = poolObject->AddComponent<Pool>();
    w.Boot();
  }
  // Includes the template for as long as it has not been handed out itself.
  int Idle(std::string_view kind) { return pool->SubPool(kind)->childCount(); }
};

TEST_F(PoolTest, PrefillsEveryKindAndLeavesOthersWithTheirTemplate) {
  Build({"Tray", "FoodBox", "Plate", "PlateReady", "MoneyPrefab", "MoneyGroupRotater", "MoneyImage",
         "FireExtinguish", "PoofParticle", "TakeAwayBag", "Potato"});
  int total = 0;
  for (auto [kind, count] : Pool::kPrefill) {
    // The extra one is the template, which moves into the sub-pool with its copies. "Potato" has
    // no prefill entry and so holds just that one.
    EXPECT_EQ(Idle(kind), count + 1) << kind;
    total += count;
  }
  EXPECT_EQ(total, 1590);
  EXPECT_EQ(Idle("Potato"), 1);
  EXPECT_EQ(pool->kinds().front(), "Tray") << "sub-pools keep the authored order";
  GameObject* sub = pool->SubPool("Tray");
  EXPECT_FALSE(sub->activeSelf());
  EXPECT_EQ(sub->parent(), poolObject);
  EXPECT_EQ(pool->Taken->name(), "Taken*");
  for (GameObject* o : sub->children()) ASSERT_EQ(o->name(), "Tray");
}

TEST_F(PoolTest, GetGrowsByOneWhenDownToTheTemplate) {
  Build({"Potato"});
  // With only the template left, Get() first adds a copy and hands that out. The template stays as
  // the source for later copies, and the count is 1 again afterwards.
  GameObject* tmpl = pool->SubPool("Potato")->child(0);
  GameObject* a = pool->Get("Potato");
  EXPECT_NE(a, tmpl);
  EXPECT_EQ(a->name(), "Potato");
  EXPECT_EQ(a->parent(), pool->Taken.get());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(Idle("Potato"), 1);
  EXPECT_EQ(pool->SubPool("Potato")->child(0), tmpl);
}

TEST_F(PoolTest, GetHandsOutTheFirstAndSendBackAppendsLast) {
  Build({"Tray"});
  GameObject* sub = pool->SubPool("Tray");
  int k = Idle("Tray");
  GameObject* first = sub->child(0);
  GameObject* second = sub->child(1);
  // Here copies are waiting, so the front object goes out, and that is the template. Returned, it
  // joins the back, so after this the first child need not be the template.
  GameObject* got = pool->Get("Tray");
  EXPECT_EQ(got, first) << "after the start the template itself comes out first";
  EXPECT_EQ(Idle("Tray"), k - 1);
  got->SetPosition({3, 3, 3});
  pool->SendBack(got);
  EXPECT_EQ(sub->child(sub->childCount() - 1), got);
  EXPECT_EQ(sub->child(0), second);
  EXPECT_TRUE(Near(got->position(), poolObject->position()));
  EXPECT_FALSE(got->activeInHierarchy());
  EXPECT_TRUE(got->activeSelf()) << "hidden by its parent, not deactivated itself";
}

TEST_F(PoolTest, SendBackFallsBackToTheTagWithoutTheResetHook) {
  Build({"FoodBox"});
  GameObject* box = pool->Get("FoodBox");
  // The new name breaks the lookup by name, so one line is logged and the tag "FoodBox" finds the
  // sub-pool. The part switched on next is there to show whether the reset ran.
  box->SetName("Crate box");
  box->child(2)->SetActive(true);
  std::size_t before = w.log.lines().size();
  pool->SendBack(box);
  EXPECT_EQ(w.log.lines().size(), before + 1);
  EXPECT_EQ(ErrorsContaining(w.log, "Crate box does not exist in SubPoolDictionary!"), 1);
  EXPECT_EQ(box->parent(), pool->SubPool("FoodBox"));
  EXPECT_TRUE(box->child(2)->activeSelf()) << "no food-box reset on the tag path";
}

TEST_F(PoolTest, SendBackOfAStrangerLogsTwiceAndLeavesIt) {
  Build({"Tray"});
  GameObject* parent = w.scene.CreateObject("shelf");
  GameObject* stranger = w.scene.CreateObject("Stranger", parent);
  w.scene.CreateObject("Tray", parent);
  w.scene.CreateObject("Tray", parent);
  std::size_t before = w.log.lines().size();
  // Each pass takes the first child again, counting on the last one having left. The stranger
  // stays, so three children mean three tries on it. Each try logs a miss by name and a miss by
  // tag, 3 * 2 = 6 lines.
  pool->SendBackAllChildrenOf(parent);
  // The first child is tried three times; the trays behind it never return.
  EXPECT_EQ(w.log.lines().size(), before + 6);
  EXPECT_EQ(ErrorsContaining(w.log, "Untagged does not exist in SubPoolDictionary!"), 3);
  EXPECT_EQ(parent->childCount(), 3);
  EXPECT_EQ(parent->child(0), stranger);
}

TEST_F(PoolTest, SendBackAllTakensEmptiesTaken) {
  Build({"Tray"});
  // Taken is filled by Get() alone here, so returning its children must restore the count from
  // before.
  int k = Idle("Tray");
  for (int i = 0; i < 5; ++i) pool->Get("Tray");
  pool->sendBackAllTakens();
  EXPECT_EQ(pool->Taken->childCount(), 0);
  EXPECT_EQ(Idle("Tray"), k);
}

TEST_F(PoolTest, PlateComesBackEmptyAndShowsOnlyFoodKinds) {
  Build({"Plate"});
  GameObject* plateObj = pool->Get("Plate");
  auto* plate = plateObj->GetComponent<PlateElementStackManager>();
  plate->plateType = PoolTypes::Hamburger;
  // Hamburger shows the fifth dish, child 4. Returning the plate hides it again, and a type that
  // is no food, such as Tray, shows no dish.
  plate->EnableFood();
  EXPECT_TRUE(plateObj->child(4)->activeSelf());
  pool->SendBack(plateObj);
  for (GameObject* ch : plateObj->children()) EXPECT_FALSE(ch->activeSelf());
  plate->plateType = PoolTypes::Tray;
  plate->EnableFood();
  for (GameObject* ch : plateObj->children()) EXPECT_FALSE(ch->activeSelf());
}

TEST_F(PoolTest, FoodBoxResetHidesChildrenAndResetsTheTwoStateParts) {
  Build({"FoodBox"});
  GameObject* box = pool->Get("FoodBox");
  // Puts each part in the opposite of its reset state: shown, first child off, second child on.
  // Whatever still looks like this after the return was not touched by the reset.
  for (GameObject* ch : box->children()) {
    ch->SetActive(true);
    ch->child(0)->SetActive(false);
    ch->child(1)->SetActive(true);
  }
  pool->SendBack(box);
  for (int i = 0; i < box->childCount(); ++i) {
    GameObject* ch = box->child(i);
    EXPECT_FALSE(ch->activeSelf()) << i;
    if (i == 1 || i == 6) {
      EXPECT_TRUE(ch->child(0)->activeSelf());
      EXPECT_FALSE(ch->child(1)->activeSelf());
    } else {
      EXPECT_FALSE(ch->child(0)->activeSelf()) << "only parts 1 and 6 are reset";
    }
  }
}

TEST_F(PoolTest, FillRefusesNonPositiveCounts) {
  Build({"Potato"});
  // Two counts times two calls give the four messages. The refused calls add nothing, so the later
  // fill of 2 brings the count from 1 to 3.
  for (int n : {0, -3}) {
    pool->FillPool("Potato", n);
    pool->FillAllPools(n);
  }
  EXPECT_EQ(ErrorsContaining(w.log, "Number must be positive!"), 4);
  EXPECT_EQ(Idle("Potato"), 1);
  pool->FillAllPools(2);
  EXPECT_EQ(Idle("Potato"), 3);
}

TEST_F(PoolTest, ReturnPeeksWithoutTaking) {
  Build({"TakeAwayBag"});
  GameObject* first = pool->SubPool("TakeAwayBag")->child(0);
  // The object keeps its parent, so a caller of Return() does not own it, and a later Get() may
  // hand out the same one.
  EXPECT_EQ(pool->Return("TakeAwayBag"), first);
  EXPECT_EQ(first->parent(), pool->SubPool("TakeAwayBag"));
  EXPECT_FALSE(pool->itExists("Nope"));
  EXPECT_EQ(ErrorsContaining(w.log, "Nope does not exist in SubPoolDictionary!"), 1);
}

TEST_F(PoolTest, SendBackAfterTimeRunsOnThePool) {
  Build({"Tray"});
  GameObject* tray = pool->Get("Tray");
  pool->SendBackAfterTime(tray, 0.5f);
  tray->SetActive(false);  // the wait belongs to the pool, not the tray
  // Half a second is 30 frames. After 29 the tray is still out, and two more leave a frame to
  // spare for rounding.
  for (int i = 0; i < 29; ++i) w.Frame(1 / 60.0f);
  EXPECT_EQ(tray->parent(), pool->Taken.get());
  for (int i = 0; i < 2; ++i) w.Frame(1 / 60.0f);
  EXPECT_EQ(tray->parent(), pool->SubPool("Tray"));
}

}  // namespace
}  // namespace bistro
