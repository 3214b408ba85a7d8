/*
 * Builds a small scene in which staff code can run: a 60 by 60 walkable floor, one roster, and
 * factory methods that register whatever they make with that roster. SetUp has to run before
 * MakeHelper, Pot or Crate, because each of them writes to the roster it creates. Helpers come
 * back inactive, so a test can finish wiring one before switching it on. Pots and crates need no
 * such step, and a test steers a pot through its plain fields.
 */
#pragma once
// The staff's world: the tray stations on a walkable floor, helpers on
// navigation agents, a roster, and stand-ins for the soup pot and the day's
// recipe.
#include <string>
#include <vector>

#include "kitchen/pot_for_staff.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/present/animator.h"
#include "staff/helper.h"
#include "staff/helper_system.h"
#include "staff/trolley_helper.h"
#include "stacks/tray_fixture.h"

namespace bistro::testing {

// A soup pot as the staff see it.
class TestPot : public Component, public HelperPot {
  BISTRO_COMPONENT(TestPot)
 public:
  bool ready = false;
  ObjRef point;
  // Open follows the component's enabled flag, so a test closes the pot by disabling it.
  bool potOpen() const override { return enabled(); }
  bool foodReady() const override { return ready; }
  GameObject* helperPoint() const override { return point.get(); }
};

struct TestRecipes : DayRecipes {
  std::vector<PoolTypes> foods;
  // Appends and never clears, so whatever the caller's list already holds stays in front.
  void DayRecipe(std::vector<PoolTypes>& out) override { out.insert(out.end(), foods.begin(), foods.end()); }
};

struct StaffFixture : TrayFixture {
  HelperSystem* roster = nullptr;

  void SetUp() override {
    TrayFixture::SetUp();
    GameObject* level = Object("Level");
    level->AddComponent<NavSurface>()->agentRadius = 0.4f;
    GameObject* floor = w.scene.CreateObject("Floor", level);
    // The box is 1 high, so a centre at -0.5 puts its top at y = 0, where the helpers stand.
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {60, 1, 60};
    floor->AddComponent<NavWalkable>();
    roster = Object("HelperSystem")->AddComponent<HelperSystem>();
  }

  // A helper tagged `tag`, standing at `at`, its agent off until it starts.
  Helper* MakeHelper(const char* tag, Vec3 at, int trays = 3, int boxes = 4) {
    GameObject* body = Object(tag, at);
    // Off before any component is added, and left off: the caller activates the body once its own
    // wiring is done.
    body->SetActive(false);
    body->SetTag(tag);
    MakeBody(*body);
    auto* agent = body->AddComponent<NavMeshAgent>();
    agent->radius = 0.4f;
    agent->SetEnabled(false);
    auto* stack = w.scene.CreateObject("Carry", body)->AddComponent<HelperStack>();
    stack->baseCount = 1;
    stack->baseDivider = 1;
    stack->playerStackCollectPeriod = 0.09f;
    stack->PoolBasedSpaces.Set(PoolTypes::Tray, {0, 0.1f, 0});
    stack->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    stack->PoolBasedCapacities.Set(PoolTypes::Tray, trays);
    stack->PoolBasedCapacities.Set(PoolTypes::FoodBox, boxes);
    // The overall capacity follows the trays alone: with the defaults it is 3, although 4 boxes
    // are allowed by kind.
    stack->stackCapacity = trays;
    auto* h = body->AddComponent<Helper>();
    h->helperAgent = agent;
    h->stackManager = stack;
    h->helperAnimator = w.scene.CreateObject("Model", body)->AddComponent<Animator>();
    h->helperSpeed = 4;
    roster->helperList.emplace_back(h);
    return h;
  }

  TestPot* Pot(std::string name, Vec3 at) {
    GameObject* o = Object(std::move(name), at);
    auto* pot = o->AddComponent<TestPot>();
    // Helpers are sent to a separate object 1.5 along +z from the pot, whereas a crate is its own
    // helper point.
    pot->point = Object(o->name() + "Point", at + Vec3{0, 0, 1.5f});
    roster->potManagers.emplace_back(o);
    return pot;
  }

  FoodStackManager* Crate(std::string name, PoolTypes food, Vec3 at) {
    auto* crate = Station<FoodStackManager>(std::move(name), at, true);
    crate->type = food;
    crate->maximumFood = 4;
    crate->producePeriod = 0.1f;
    crate->YSpace = 0.3f;
    crate->col = crate->gameObject().GetComponent<BoxCollider>();
    crate->helperPoint = &crate->gameObject();
    roster->foodManagers.emplace_back(crate);
    return crate;
  }

  // Distance over the floor with height ignored: from (0, 5, 0) to (3, 0, 4) it is 5.
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

}  // namespace bistro::testing
