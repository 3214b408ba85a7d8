// The first room at work, in the restaurant with every counter open: the cook stands in
// the burger counter with burgers in front, the counter takes one every
// 0.2 s and customers are stood in for by taking its top dish whenever it is
// nearly full; a customer takes the clean pile's top tray every half second,
// so the pile keeps making trays that jump onto it; and the wallet gains,
// pays and shows a floating price every frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "default_scene.h"
#include "dining/counters/service_area_sm.h"
#include "dining/orders/service_manager.h"
#include "frame/money_feedback_pool.h"
#include "frame/money_manager.h"
#include "frame/pool.h"
#include "player/player_controller.h"
#include "player/player_stack_manager.h"
#include "stacks/tray_stack_manager.h"

namespace bistro {
namespace {

constexpr int kSettleFrames = 10 * 60;  // every pooled plate and tray in use has been out once
constexpr int kTrayEvery = 30;           // frames between two customers at the pile

class FirstRoom {
 public:
  std::unique_ptr<World> w;
  Pool* pool = nullptr;
  PlayerStackManager* carry = nullptr;
  ServiceAreaSM* counter = nullptr;
  ServiceManager* orders = nullptr;
  TrayStackManager* pile = nullptr;
  MoneyFeedbackPool* feedbacks = nullptr;
  long long served = 0, trays = 0, frame = 0;

  // The problem, if the scene lacks what the bench needs.
  const char* Boot(benchmark::State& state) {
    w = bench::BootSceneFile(state, "restaurant.json");
    if (!w) return "the restaurant scene does not load";
    w->Frame(bench::kFrameTime);
    pool = Pool::Instance();
    PlayerController* pc = PlayerController::Instance();
    carry = pc ? pc->stackManager.get() : nullptr;
    counter = Component<ServiceAreaSM>("Dining/HamburgerCounter");
    orders = Component<ServiceManager>("Dining/Orders");
    pile = Component<TrayStackManager>("Trays/TrayPile");
    feedbacks = MoneyFeedbackPool::Instance.get();
    if (!pool || !carry || !counter || !orders || !pile || !feedbacks || !MoneyManager::instance)
      return "the restaurant scene lacks the pool, the cook, the burger counter, the orders, the tray pile or the wallet";
    pc->gameObject().SetPosition(counter->gameObject().position());
    return nullptr;
  }

  void Frame() {
    while (carry->frontCount() < 4) {
      if (!carry->AddFrontStack("PlateReady", counter->gameObject().position(), true)) break;
      carry->GiveNewFrontTypeToReadyFood(PoolTypes::Hamburger, 0, false);
    }
    if (counter->count() >= counter->maxCapacity - 1) {
      pool->SendBack(counter->ReturnSalad());
      orders->RemoveFood(1);
      ++served;
    }
    if (frame % kTrayEvery == 0) {
      if (GameObject* tray = pile->RemoveStack()) {
        pool->SendBack(tray);
        ++trays;
      }
      pile->ReproduceTray();
    }
    MoneyManager::Increment(7, false);
    MoneyManager::Decrement(3, true);
    if (MoneyFeedback* f = feedbacks->GetMoneyFeedback()) {
      f->SetText(100 + static_cast<int>(frame % 900));
      f->gameObject().SetLocalPosition({static_cast<float>(frame % 5), 1, 0});
    }
    ++frame;
    w->Frame(bench::kFrameTime);
  }

 private:
  template <class T>
  T* Component(std::string_view path) const {
    GameObject* o = w->scene.FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

void BM_FirstRoomServing(benchmark::State& state) {
  FirstRoom room;
  if (const char* problem = room.Boot(state)) {
    state.SkipWithError(problem);
    return;
  }
  for (int i = 0; i < kSettleFrames; ++i) room.Frame();
  if (room.served == 0 || room.trays == 0) {
    state.SkipWithError("the counter took no dish or the pile gave no tray");
    return;
  }
  const std::size_t allocs = bench::AllocationCount();
  const long long served = room.served, trays = room.trays;
  for (auto _ : state) room.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["dishes/frame"] =
      benchmark::Counter(static_cast<double>(room.served - served), benchmark::Counter::kAvgIterations);
  state.counters["trays/frame"] =
      benchmark::Counter(static_cast<double>(room.trays - trays), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstRoomServing);

}  // namespace
}  // namespace bistro
