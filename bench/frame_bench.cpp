// The default scene as the player gets it: from the embedded text to a world
// ready to play, and one frame of play once start-up has settled.
#include <benchmark/benchmark.h>

#include <cmath>

#include "alloc_counter.h"
#include "default_scene.h"
#include "platform/ui/joystick.h"

namespace bistro {
namespace {

constexpr int kSettleFrames = 5 * 60;  // start-up and a few seconds of play

void BM_FrameSteady(benchmark::State& state) {
  std::unique_ptr<World> w = bench::BootDefaultScene(state);
  if (!w) return;
  for (int i = 0; i < kSettleFrames; ++i) w->Frame(bench::kFrameTime);
  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) w->Frame(bench::kFrameTime);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["objects"] = static_cast<double>(w->scene.objectCount());
}
BENCHMARK(BM_FrameSteady);

// The same with the stick held and turning, so the cook walks a circle: the
// player controller, character mover and animator have work every frame, and
// so do trigger zones once the scene has some on the way.
void BM_FrameSteadyWalking(benchmark::State& state) {
  std::unique_ptr<World> w = bench::BootDefaultScene(state);
  if (!w) return;
  Joystick* stick = w->scene.FindObjectOfType<Joystick>();
  if (!stick) {
    state.SkipWithError("the default scene has no joystick");
    return;
  }
  long long frame = 0;
  auto step = [&] {
    float a = static_cast<float>(frame++) * (6.2831853f / 240.0f);  // one lap in four seconds
    stick->SetInput(std::cos(a), std::sin(a));
    w->Frame(bench::kFrameTime);
  };
  for (int i = 0; i < kSettleFrames; ++i) step();
  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) step();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["contacts"] = static_cast<double>(w->physics.contactCount());
}
BENCHMARK(BM_FrameSteadyWalking);

// Parse, check, build and boot (the pool builds its sub-pools and pre-fills,
// the walkable surface is built); tearing the world down is not part of it.
void BM_ColdStart(benchmark::State& state) {
  std::size_t objects = 0;
  for (auto _ : state) {
    std::unique_ptr<World> w = bench::BootDefaultScene(state);
    if (!w) return;
    state.PauseTiming();
    objects = w->scene.objectCount();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond);

// The part of the cold start that builds the restaurant's walkable surface.
void BM_DefaultSceneSurfaceBuild(benchmark::State& state) {
  std::unique_ptr<World> w = bench::BootDefaultScene(state);
  if (!w) return;
  if (!w->navigation.built()) {
    state.SkipWithError("the default scene has no walkable surface");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(w->navigation.Build());
}
BENCHMARK(BM_DefaultSceneSurfaceBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bistro
