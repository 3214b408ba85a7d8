// Handing a pooled object out and taking it back, with the pool as the game
// builds it: every template of the default scene and the full pre-fill.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "default_scene.h"
#include "frame/pool.h"

namespace bistro {
namespace {

void BM_PoolGetSendBack(benchmark::State& state, const char* kind) {
  std::unique_ptr<World> w = bench::BootDefaultScene(state);
  if (!w) return;
  Pool* pool = Pool::Instance();
  if (!pool || !pool->SubPool(kind)) {
    state.SkipWithError("the default scene has no pool with this kind");
    return;
  }
  w->Frame(bench::kFrameTime);  // first-frame steps out of the way
  std::size_t prefilled = 0;
  for (const std::string& k : pool->kinds()) prefilled += static_cast<std::size_t>(pool->SubPool(k)->childCount() - 1);

  unsigned n = 0;
  auto roundTrip = [&] {
    GameObject* o = pool->Get(kind);
    benchmark::DoNotOptimize(o);
    pool->SendBack(o);
    // The end of every frame closes the gaps that disabled components leave
    // in the every-frame list; here no frame runs, so close them now and then.
    if ((++n & 1023u) == 0) w->scene.CompactLive();
  };
  // Every object out once over a frame, as in play, so that each has had its
  // first-frame step; twice, because one object has to stay behind each time.
  std::vector<GameObject*> out;
  for (int lap = 0; lap < 2; ++lap) {
    while (pool->SubPool(kind)->childCount() > 1) out.push_back(pool->Get(kind));
    w->Frame(bench::kFrameTime);
    for (GameObject* o : out) pool->SendBack(o);
    out.clear();
  }
  for (int i = 0; i < 2048; ++i) roundTrip();  // the lists reach their working size

  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) roundTrip();
  state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                   benchmark::Counter::kAvgIterations);
  state.counters["prefilled"] = static_cast<double>(prefilled);
  state.counters["idle"] = static_cast<double>(pool->SubPool(kind)->childCount());
}
// A bare tray, a food box with its reset hook and twelve children, and the
// largest sub-pool.
BENCHMARK_CAPTURE(BM_PoolGetSendBack, Tray, "Tray");
BENCHMARK_CAPTURE(BM_PoolGetSendBack, FoodBox, "FoodBox");
BENCHMARK_CAPTURE(BM_PoolGetSendBack, MoneyPrefab, "MoneyPrefab");

}  // namespace
}  // namespace bistro
