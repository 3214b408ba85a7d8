// The player delivering at a service counter without end: the front stack is
// kept holding dishes of the counter's kind and of another, and customers are
// stood in for by taking the counter's top dish whenever it is nearly full,
// so the intake loop takes a dish every 0.2 s for as long as the bench runs.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "dining/counters/service_area_sm.h"
#include "dining/counters/tray_text_manager.h"
#include "dining/orders/service_manager.h"
#include "frame/pool.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/present/animator.h"
#include "platform/present/world_text.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"
#include "stacks/tray_take_stack_manager.h"

namespace bistro {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Delivery {
 public:
  World w;
  Pool* pool = nullptr;
  PlayerStackManager* carry = nullptr;
  ServiceAreaSM* counter = nullptr;
  ServiceManager* orders = nullptr;
  long long served = 0;

  Delivery() {
    w.scene.BeginLoading();
    GameObject* p = Object("Pool", {0, -50, 0});
    GameObject* plate = Object("PlateReady", {}, p);
    plate->SetTag("PlateReady");
    plate->AddComponent<PlateElementStackManager>();
    for (int i = 0; i < 12; ++i) Object("dish" + std::to_string(i), {}, plate)->SetActive(false);
    pool = p->AddComponent<Pool>();
    w.Boot();

    GameObject* body = Object("Player", {0, 0, 20});
    body->SetTag("Player");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    carry = body->AddComponent<PlayerStackManager>();
    auto* pc = body->AddComponent<PlayerController>();
    pc->moveSpeeds = {5};
    pc->stackManager = carry;
    pc->_playerAnimator = Object("Model", {}, body)->AddComponent<Animator>();
    pc->handTransform = Object("Hand", {}, body);
    carry->frontStackTransform = Object("Front", {}, body);
    carry->PoolBasedSpaces.Set(PoolTypes::FoodBox, {0, 0.3f, 0});
    carry->PoolBasedCapacities.Set(PoolTypes::FoodBox, 8);
    carry->SetPoolType(PoolTypes::FoodBox);
    carry->frontStackCapacity = 8;

    orders = Object("Orders")->AddComponent<ServiceManager>();
    GameObject* trays = Object("TrayStation", {0, 0, 40});
    auto* trayStack = trays->AddComponent<TrayTakeStackManager>();
    GameObject* labelObj = Object("TrayLabel");
    auto* label = labelObj->AddComponent<TrayTextManager>();
    label->parent = Object("Warning", {}, labelObj);
    label->trayCountObject = Object("Count", {}, labelObj);
    label->text = label->parent->AddComponent<Text>();
    label->trayStack = trayStack;

    GameObject* c = Object("BurgerCounter", {10, 0, 0});
    c->SetActive(false);
    counter = c->AddComponent<ServiceAreaSM>();
    counter->type = PoolTypes::Hamburger;
    counter->types = {"Hamburger"};
    counter->maxCapacity = 6;
    counter->prices = {10, 15};
    counter->priceTxt = Object("Price", {}, c)->AddComponent<WorldText>();
    auto* zone = c->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    c->SetActive(true);
    orders->orderDataList.push_back({PoolTypes::Hamburger, counter, 5});
    orders->AdjustServiceAreaLists(*counter);
    if (orders->AdjustOrderLists(PoolTypes::Hamburger)) orders->IncreaseMaxOrderCount();
    // The player starts where it was stored; then it walks into the counter.
    w.Frame(kFrame);
    body->SetPosition({10, 0, 0});
  }

  void Frame() {
    while (carry->frontCount() < 4) {
      // A pizza at the bottom stays there; burgers above it are taken.
      PoolTypes kind = carry->frontCount() == 0 ? PoolTypes::Pizza : PoolTypes::Hamburger;
      if (!carry->AddFrontStack("PlateReady", carry->gameObject().position(), true)) break;
      carry->GiveNewFrontTypeToReadyFood(kind, 0, false);
    }
    if (counter->count() >= counter->maxCapacity - 1) {
      pool->SendBack(counter->ReturnSalad());
      orders->RemoveFood(1);
      ++served;
    }
    w.Frame(kFrame);
  }

 private:
  GameObject* Object(std::string name, Vec3 at = {}, GameObject* parent = nullptr) {
    GameObject* o = w.scene.CreateObject(std::move(name), parent);
    o->SetPosition(at);
    return o;
  }
};

void BM_DiningFramePlayerDelivering(benchmark::State& state) {
  Delivery d;
  // Ten seconds of delivering: every pooled plate in use has been out once.
  for (int i = 0; i < 600; ++i) d.Frame();
  if (d.served == 0) {
    state.SkipWithError("the counter took no dish");
    return;
  }
  const std::size_t allocs = bench::AllocationCount();
  const long long served = d.served;
  for (auto _ : state) d.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["dishes/frame"] =
      benchmark::Counter(static_cast<double>(d.served - served), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiningFramePlayerDelivering);

}  // namespace
}  // namespace bistro
