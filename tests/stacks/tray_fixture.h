#pragma once
// The tray stations' world: stations with trigger zones, a player and tray
// carriers with bodies the zones notice, and trays with their looks.
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/mesh_renderer.h"
#include "stacks/helper_stack.h"
#include "stacks/stack_fixture.h"
#include "stacks/tray_behavior.h"
#include "stacks/tray_carrier.h"

namespace bistro::testing {

// Stands in for a tray or dish carrier.
class TestCarrier : public Component, public TrayCarrier {
  BISTRO_COMPONENT(TestCarrier)
 public:
  Ref<HelperStack> stack;
  TypedStack* TrayStack() override { return stack.get(); }
};

struct TrayFixture : StackFixture {
  static constexpr Vec3 kAway{50, 0, 0};

  // A station of type T at `at`, with a trigger zone around it. The zone
  // starts switched off when the station switches it on itself.
  template <class T>
  T* Station(std::string name, Vec3 at, bool ownZone = false) {
    GameObject* o = Object(std::move(name), at);
    auto* zone = o->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    if (ownZone) zone->SetEnabled(false);
    auto* s = o->AddComponent<T>();
    s->baseCount = 1;
    s->baseDivider = 1;
    return s;
  }

  static void MakeBody(GameObject& o) {
    o.AddComponent<Rigidbody>()->isKinematic = true;
    o.AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }

  PlayerStackManager* ThePlayer(int trayCapacity, int foodCapacity = 4) {
    PlayerStackManager* p = Player(kAway);
    MakeBody(p->gameObject());
    p->baseCount = 1;
    p->baseDivider = 1;
    p->PoolBasedSpaces.Set(PoolTypes::Tray, {0, 0.1f, 0});
    p->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    p->PoolBasedCapacities.Set(PoolTypes::Tray, trayCapacity);
    p->PoolBasedCapacities.Set(PoolTypes::FoodBox, foodCapacity);
    p->SetPoolType(PoolTypes::Tray);
    p->playerStackCollectPeriod = 0.09f;
    return p;
  }

  // A carrier tagged `tag` with a stack of `capacity` trays.
  HelperStack* Carrier(const char* tag, int capacity) {
    GameObject* body = Object(tag, kAway);
    body->SetTag(tag);
    MakeBody(*body);
    auto* stack = w.scene.CreateObject("Stack", body)->AddComponent<HelperStack>();
    stack->baseCount = 1;
    stack->baseDivider = 1;
    stack->playerStackCollectPeriod = 0.09f;
    stack->PoolBasedSpaces.Set(PoolTypes::Tray, {0, 0.1f, 0});
    stack->PoolBasedCapacities.Set(PoolTypes::Tray, capacity);
    stack->SetPoolType(PoolTypes::Tray);
    body->AddComponent<TestCarrier>()->stack = stack;
    return stack;
  }

  static GameObject& BodyOf(StackManager& s) {
    GameObject* o = &s.gameObject();
    while (o->parent() && !o->GetComponent<Rigidbody>()) o = o->parent();
    return *o;
  }
  static void Enter(StackManager& carrier, const StackManager& station) {
    BodyOf(carrier).SetPosition(station.gameObject().position());
  }
  static void Leave(StackManager& carrier) { BodyOf(carrier).SetPosition(kAway); }

  // `n` trays put straight onto `s`, as a table purchase zone or a test does.
  GameObject* Trays(StackManager& s, int n) {
    GameObject* last = nullptr;
    for (int i = 0; i < n; ++i) last = s.AddStack("Tray", s.GetTargetStackPos(), 1, false, false);
    return last;
  }

  static bool Dirty(GameObject* tray) {
    auto* b = tray ? tray->GetComponent<TrayBehavior>() : nullptr;
    return b && b->isDirty;
  }
  static bool PlateShown(GameObject* tray) { return Shown(At(tray, {0, 0})) && Shown(At(tray, {0, 1})); }
  static std::string Look(GameObject* tray) {
    GameObject* model = At(tray, {0});
    auto* r = model ? model->GetComponent<MeshRenderer>() : nullptr;
    return r ? r->material : "";
  }
};

}  // namespace bistro::testing
