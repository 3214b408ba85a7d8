/*
 * Times one 1/60 s tween update per iteration under two loads: moves that loop forever, and short
 * moves that each start the next on completion. Both run some updates before the allocation
 * counter is read, so allocs/frame covers the timed loop alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

// The everyday load: a dining room full of things bobbing on endless tweens.
void BM_TweensUpdateRunningMoves(benchmark::State& state) {
  World w;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    // Each duration is a millisecond longer than the last, from 1.0 s to 1.999 s for 1000 objects,
    // so the moves drift apart instead of turning in the same frame.
    GameObject* o = w.scene.CreateObject("dish");
    w.tweens.Move(*o, {static_cast<float>(i), 1, 0}, 1.0f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, LoopType::Yoyo);
  }
  w.tweens.Update(1.0f / 60.0f);
  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) w.tweens.Update(1.0f / 60.0f);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocs), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensUpdateRunningMoves)->Arg(1000);

// Short tweens that finish every few frames and start their successor from
// the completion call: creation, completion and pool reuse per frame.
class Relay {
 public:
  Relay(Tweens& tw, GameObject& o, float duration) : tw_(tw), o_(o), duration_(duration) {}
  void Go() {
    // Aims at the other end each time: from x = 1 to 0, otherwise to 1, so every move covers a
    // distance.
    float x = o_.position().x > 0 ? 0.0f : 1.0f;
    tw_.Move(o_, {x, 0, 0}, duration_).OnComplete([this] { Go(); });
  }

 private:
  Tweens& tw_;
  GameObject& o_;
  float duration_;
};

void BM_TweensChurnShortMoves(benchmark::State& state) {
  World w;
  const auto n = static_cast<int>(state.range(0));
  std::vector<Relay> relays;
  // The completion calls hold each Relay's address, so the vector must not grow once Go has run.
  relays.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    relays.emplace_back(w.tweens, *w.scene.CreateObject("plate"),
                        (1.0f + static_cast<float>(i % 4)) / 60.0f);
  }
  for (Relay& r : relays) r.Go();
  for (int i = 0; i < 120; ++i) w.tweens.Update(1.0f / 60.0f);
  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) w.tweens.Update(1.0f / 60.0f);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweensChurnShortMoves)->Arg(1000);

}  // namespace
}  // namespace bistro
