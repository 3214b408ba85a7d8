/*
 * Checks the customer pool on its own, in a small world built by hand. The pool copies its
 * template while the world boots, keeps the copies inactive under an idle parent, hands them out
 * and takes them back. The tests follow the objects by pointer, since the pool reuses the same
 * ones.
 */
#include "dining/customers/costumer_pool.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct CostumerPoolTest : ::testing::Test {
  World w;
  CostumerPool* pool = nullptr;
  GameObject* idle = nullptr;
  GameObject* original = nullptr;

  void SetUp() override {
    w.scene.BeginLoading();
    GameObject* holder = w.scene.CreateObject("Templates");
    // The template's holder is switched off before the template is made, so the original does not
    // take part in the scene itself.
    holder->SetActive(false);
    original = w.scene.CreateObject("Customer", holder);
    w.scene.CreateObject("Carry", original);
    idle = w.scene.CreateObject("Idle");
    // Away from the origin, so a customer found here was really placed.
    idle->SetPosition({-18, 0, 14});
    pool = w.scene.CreateObject("Pool")->AddComponent<CostumerPool>();
    // The template, the parent and the amount have to be set before Boot, when the copies are
    // made.
    pool->costumer = original;
    pool->parentObj = idle;
    pool->createAmount = 3;
    w.Boot();
  }
};

TEST_F(CostumerPoolTest, MakesItsCustomersIdleAtItsParentWhenCreated) {
  EXPECT_EQ(CostumerPool::instance.get(), pool);
  ASSERT_EQ(pool->costumers.size(), 3u);
  ASSERT_EQ(pool->idleCount(), 3);
  for (const ObjRef& r : pool->costumers) {
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->activeSelf());
    EXPECT_EQ(r->parent(), idle);
    EXPECT_EQ(r->position(), idle->position());
    EXPECT_EQ(r->childCount(), 1) << "a copy of the template, with its carry point";
  }
}

TEST_F(CostumerPoolTest, HandsOutIdleCustomersUntilNoneIsLeftAndTakesThemBack) {
  GameObject* spawn = w.scene.CreateObject("Spawn");
  std::set<GameObject*> out;
  for (int i = 0; i < 3; ++i) {
    GameObject* c = pool->GetFromPool(spawn, {-16, 0, 12});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(c->parent(), spawn);
    EXPECT_EQ(c->position(), (Vec3{-16, 0, 12}));
    // A set keeps one entry per object, so a customer handed out twice would leave fewer than 3.
    out.insert(c);
  }
  EXPECT_EQ(out.size(), 3u) << "never the same customer twice";
  EXPECT_EQ(pool->GetFromPool(spawn, {}), nullptr) << "every customer is in play";

  GameObject* back = *out.begin();
  // Turned by 90 degrees, which makes w about 0.71, so the 1 expected after the return shows that
  // the rotation was reset.
  back->SetRotation(Quat::Euler(0, 90, 0));
  pool->ReturnToPool(*back);
  EXPECT_FALSE(back->activeSelf());
  EXPECT_EQ(back->parent(), idle);
  EXPECT_EQ(back->position(), idle->position());
  EXPECT_NEAR(back->rotation().w, 1.0f, 1e-6f);
  EXPECT_TRUE(w.log.Contains("costumer pool return"));
  EXPECT_EQ(pool->GetFromPool(spawn, {}), back) << "the one given back is the one idle";
}

TEST_F(CostumerPoolTest, AnObjectThatIsNotOneOfItsCustomersIsOnlyLogged) {
  GameObject* stranger = w.scene.CreateObject("Stranger");
  pool->ReturnToPool(*stranger);
  EXPECT_TRUE(w.log.Contains("bu nesne poolda yok"));
  EXPECT_TRUE(stranger->activeSelf());
  // Still without a parent, so the pool did not move it under the idle object.
  EXPECT_EQ(stranger->parent(), nullptr);
}

}  // namespace
}  // namespace bistro
