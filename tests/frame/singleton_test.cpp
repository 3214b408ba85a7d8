/*
 * Exercises the lookup of a scene-bound singleton through an empty component, Lamp: how long a
 * miss is remembered, what makes it searched again, and which world an answer belongs to.
 * Instance() takes no world, so it answers for the one that is current on the calling thread.
 * Building a World makes it current and MakeCurrent switches back to an earlier one.
 */
#include "frame/singleton.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

class Lamp : public SceneDependentSingleton<Lamp> {
  BISTRO_COMPONENT(Lamp)
};
BISTRO_REGISTER_COMPONENT(Lamp);

TEST(SceneSingletonTest, AMissIsNotSearchedAgainUntilTheSceneChanges) {
  World w;
  for (int i = 0; i < 20; ++i) w.scene.CreateObject("Clutter");
  // Compared as a difference, so searches made before this point do not count: the 100 calls below
  // may add just one.
  const std::size_t before = w.scene.searches();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Lamp::Instance(), nullptr);
  EXPECT_EQ(w.scene.searches() - before, 1u);
  w.Frame(1 / 60.0f);
  EXPECT_EQ(Lamp::Instance(), nullptr);
  EXPECT_EQ(w.scene.searches() - before, 1u) << "a frame that changes nothing keeps the miss";
}

// Every way a lamp can come into the scene after a search missed it.
TEST(SceneSingletonTest, ALampThatAppearsAfterAMissIsFound) {
  struct Case {
    const char* how;
    void (*arrive)(World&, GameObject* shelf);
  };
  const Case cases[] = {
      {"added to an active object", [](World&, GameObject* shelf) { shelf->AddComponent<Lamp>(); }},
      {"its object switched on",
       [](World& w, GameObject*) {
         GameObject* o = w.scene.CreateObject("Off");
         o->SetActive(false);
         o->AddComponent<Lamp>();
         // This call also records a miss with the lamp already in the scene, so switching the
         // object on must be enough to drop it.
         EXPECT_EQ(Lamp::Instance(), nullptr) << "an inactive lamp is not found";
         o->SetActive(true);
       }},
      {"its object moved under an active parent",
       [](World& w, GameObject* shelf) {
         GameObject* box = w.scene.CreateObject("Box");
         box->SetActive(false);
         GameObject* o = w.scene.CreateObject("InBox", box);
         o->AddComponent<Lamp>();
         EXPECT_EQ(Lamp::Instance(), nullptr);
         // The lamp's own object is never switched here; it becomes active in the hierarchy just
         // by changing its parent.
         o->SetParent(shelf);
       }},
      {"copied from a template",
       [](World& w, GameObject*) {
         GameObject* tmpl = w.scene.CreateObject("Template");
         tmpl->SetActive(false);
         tmpl->AddComponent<Lamp>();
         EXPECT_EQ(Lamp::Instance(), nullptr);
         // The template stays inactive, so the active check after the call shows that the copy was
         // found and not the template.
         w.scene.Instantiate(*tmpl)->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* shelf = w.scene.CreateObject("Shelf");
    // Sets up the miss before the lamp arrives; without it a miss that is never dropped could go
    // unnoticed.
    EXPECT_EQ(Lamp::Instance(), nullptr) << c.how;
    c.arrive(w, shelf);
    Lamp* found = Lamp::Instance();
    ASSERT_NE(found, nullptr) << c.how;
    EXPECT_TRUE(found->gameObject().activeInHierarchy()) << c.how;
  }
}

TEST(SceneSingletonTest, EachWorldHasItsOwnInstance) {
  World first;
  Lamp* mine = first.scene.CreateObject("Lamp")->AddComponent<Lamp>();
  {
    World second;  // current now
    EXPECT_EQ(Lamp::Instance(), nullptr) << "the first world's lamp is not this world's";
    Lamp* theirs = second.scene.CreateObject("Lamp")->AddComponent<Lamp>();
    EXPECT_EQ(Lamp::Instance(), theirs);
    EXPECT_NE(second.scene.FindByPath("Lamp"), nullptr) << "not taken for a duplicate of the first world's";
    // Switched back before the inner world is destroyed, so the last check shows that the end of a
    // world that is not current leaves the current one alone.
    first.MakeCurrent();
    EXPECT_EQ(Lamp::Instance(), mine);
  }
  EXPECT_EQ(Lamp::Instance(), mine);
}

TEST(SceneSingletonTest, WorldsOnTwoThreadsRegisterTheirOwnAtTheSameTime) {
  Lamp* registered[2] = {};
  Lamp* made[2] = {};
  std::latch bothBuilt(2);
  auto run = [&](int i) {
    World w;
    made[i] = w.scene.CreateObject("Lamp")->AddComponent<Lamp>();
    bothBuilt.arrive_and_wait();  // both worlds hold a registered lamp now
    w.scene.CreateObject("Second")->AddComponent<Lamp>();
    w.Frame(1 / 60.0f);
    registered[i] = Lamp::Instance();
    EXPECT_EQ(w.scene.FindByPath("Second"), nullptr) << "the later lamp of the same world gave way";
    // Compared inside the thread, while the world and its lamps still exist. After the join the
    // pointers dangle, so the main thread just tests them for null.
    if (registered[i] != made[i]) registered[i] = nullptr;
  };
  std::thread a(run, 0), b(run, 1);
  a.join();
  b.join();
  EXPECT_NE(registered[0], nullptr);
  EXPECT_NE(registered[1], nullptr);
}

}  // namespace
}  // namespace bistro
