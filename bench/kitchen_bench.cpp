// A kitchen in full swing: one station of each of the twelve recipes, the
// chopping board worked by the player and the others by cook helpers, with
// the player's carry stacks full. Inputs are kept stocked and outputs drained
// as delivering and collecting would, so every station keeps cooking and the
// chains that finish a plate (oven, press, burger and taco assembly) keep
// overlapping the next item.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "testkit/kitchen_kit.h"

namespace bistro {
namespace {

using testkit::Station;

constexpr float kFrame = 1.0f / 60.0f;

struct Line {
  Station s;
  PoolTypes food = PoolTypes::Potato;
  long long collected = 0;  // plates taken off the output

  void Stock() {
    CookStationTakeSM* in = s.in;
    while (in->count() < 2)
      if (in->AddStack("FoodBox", in->gameObject().position(), 1.5f, false, false)) in->GiveNewTypeToFoodBox(food);
  }
  void Collect(Pool& pool) {
    CookStationDropSM* out = s.out;
    if (out->count() < out->maxCapacity - 2) return;
    pool.SendBack(out->RemoveStack());
    out->CheckText();
    ++collected;
  }
};

class Kitchen : public testkit::KitchenKit {
 public:
  std::vector<Line> lines;

  Kitchen() : KitchenKit(kFrame) {
    meshWeights = true;
    Boot();
    MakePlayer(12);
    for (int i = 0; i < 12; ++i) {
      GiveToPlayer(PoolTypes::Watermelon);
      if (carry->AddFrontStack("PlateReady", carry->gameObject().position(), false))
        carry->GiveNewFrontTypeToReadyFood(PoolTypes::Meat, 0, false);
    }
    // The player works the chopping board; everything else has a helper.
    Add<BroccoliCook>("ChopCut", PoolTypes::Tomato, PoolTypes::Tomato, false);
    Add<BurgerCook>("Burger", PoolTypes::Meat, PoolTypes::Hamburger);
    Add<ChipsCook>("Chips", PoolTypes::Potato, PoolTypes::Potato);
    Add<DrinkCook>("Drink", PoolTypes::Orange, PoolTypes::Orange);
    Add<MeatCook>("Meat", PoolTypes::Meat, PoolTypes::Meat);
    Add<MexicanSoupCook>("MexicanSoup", PoolTypes::Tomato, PoolTypes::MexicanSoup);
    Add<NachosCook>("Nachos", PoolTypes::Potato, PoolTypes::Nachos);
    Add<PepperCook>("Pepper", PoolTypes::Pepper, PoolTypes::Pepper);
    Add<PizzaCook>("Pizza", PoolTypes::Pizza, PoolTypes::Pizza);
    Add<QuesedillaCook>("Quesedilla", PoolTypes::Tomato, PoolTypes::Quesedilla);
    Add<SoupCook>("Soup", PoolTypes::Tomato, PoolTypes::Tomato);
    Add<TacoCook>("Taco", PoolTypes::Taco, PoolTypes::Taco);
  }

  // One frame of play: the stations' stocks looked after, then the frame.
  void Frame() {
    for (Line& l : lines) {
      l.Stock();
      l.Collect(*pool);
    }
    w.Frame(kFrame);
  }

  // Every pooled box and plate through its first showing, as a loading
  // screen would: the components of a pooled object and of its dish models
  // start the first time they are shown, which is a cost of its own.
  void WarmPool(const char* kind) {
    GameObject* idle = pool->SubPool(kind);
    std::vector<GameObject*> taken;
    while (idle->childCount() > 1) {
      GameObject* o = pool->Get(kind);
      for (GameObject* model : o->children()) model->SetActive(true);
      taken.push_back(o);
    }
    w.Frame(kFrame);
    for (GameObject* o : taken) pool->SendBack(o);
  }

  long long Collected() const {
    long long n = 0;
    for (const Line& l : lines) n += l.collected;
    return n;
  }
  bool EveryStationServed() const {
    for (const Line& l : lines)
      if (l.collected == 0) return false;
    return true;
  }

 private:
  float x_ = 0;

  template <class C>
  void Add(const char* name, PoolTypes food, PoolTypes dish, bool helper = true) {
    Vec3 at{x_, 0, 0};
    x_ += 10;
    lines.push_back({MakeStation<C>(name, at, 0.5f, food, dish), food});
    Line& l = lines.back();
    // The player only starts at a station whose input holds a box.
    l.Stock();
    StandInCook(helper ? *CookHelper() : carry->gameObject(), l.s);
    w.Frame(kFrame);
  }
};

// Argument 0: a pool fresh from loading, so objects still meet their first
// use now and then; 1: every pooled box and plate shown once beforehand.
// What allocates at all is a first use (a plate's burger holder taking its
// first patty grows its child list once) and the headless haptics log.
void BM_KitchenFrameAllStationsWorking(benchmark::State& state) {
  Kitchen k;
  if (state.range(0) != 0) {
    k.WarmPool("FoodBox");
    k.WarmPool("PlateReady");
  }
  // Twenty seconds of play: every station has made plates and the chains of
  // one item overlap the next.
  for (int i = 0; i < 1200; ++i) k.Frame();
  if (!k.EveryStationServed()) {
    state.SkipWithError("a station made no plate");
    return;
  }
  const std::size_t allocs = bench::AllocationCount();
  const long long plates = k.Collected();
  for (auto _ : state) k.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocs), benchmark::Counter::kAvgIterations);
  state.counters["plates/frame"] =
      benchmark::Counter(static_cast<double>(k.Collected() - plates), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KitchenFrameAllStationsWorking)->ArgName("warmPool")->Arg(0)->Arg(1);

}  // namespace
}  // namespace bistro
