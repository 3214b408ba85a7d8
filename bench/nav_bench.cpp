// The walkable surface of a restaurant-sized floor: how long it takes to build
// at load, and what a crowd of guests walking it costs per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/physics/collider.h"

namespace bistro {
namespace {

// A 24 × 18 dining room: outer walls, a kitchen counter, a dozen tables.
struct DiningRoom {
  World w;
  NavSurface* surface = nullptr;
  std::vector<NavMeshAgent*> guests;

  DiningRoom() {
    GameObject* root = w.scene.CreateObject("Level");
    surface = root->AddComponent<NavSurface>();
    auto box = [&](Vec3 at, Vec3 size, bool floor) {
      GameObject* o = w.scene.CreateObject("box", root);
      o->SetPosition(at);
      o->AddComponent<BoxCollider>()->size = size;
      if (floor) o->AddComponent<NavWalkable>();
    };
    box({0, -0.5f, 0}, {24, 1, 18}, true);
    box({0, 1, -9}, {24, 2, 0.4f}, false);
    box({0, 1, 9}, {24, 2, 0.4f}, false);
    box({-12, 1, 0}, {0.4f, 2, 18}, false);
    box({12, 1, 0}, {0.4f, 2, 18}, false);
    box({0, 0.5f, -6}, {14, 1, 1}, false);
    for (int i = 0; i < 12; ++i)
      box({-8.0f + static_cast<float>(i % 4) * 5.0f, 0.4f, -1.0f + static_cast<float>(i / 4) * 3.5f}, {1.6f, 0.8f, 1.2f},
          false);
  }

  void Guests(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* o = w.scene.CreateObject("guest");
      o->SetPosition({-10.0f + static_cast<float>(i % 10) * 2.0f, 0, -8.0f + static_cast<float>(i / 10) * 0.8f});
      guests.push_back(o->AddComponent<NavMeshAgent>());
    }
    w.navigation.Build();
  }
  // Every guest that has arrived is sent to the other end of the room.
  void SendOn() {
    for (size_t i = 0; i < guests.size(); ++i) {
      NavMeshAgent* g = guests[i];
      if (g->hasPath()) continue;
      const float side = g->gameObject().position().z < 0 ? 8.0f : -8.0f;
      g->SetDestination({-10.0f + static_cast<float>(i % 10) * 2.0f, 0, side});
    }
  }
};

void BM_NavSurfaceBuild(benchmark::State& state) {
  DiningRoom room;
  for (auto _ : state) benchmark::DoNotOptimize(room.surface->Rebuild());
}
BENCHMARK(BM_NavSurfaceBuild)->Unit(benchmark::kMillisecond);

void BM_NavCrowdStep(benchmark::State& state) {
  DiningRoom room;
  room.Guests(static_cast<int>(state.range(0)));
  for (NavMeshAgent* g : room.guests) g->obstacleAvoidance = static_cast<ObstacleAvoidance>(state.range(1));
  room.SendOn();
  for (int i = 0; i < 120; ++i) room.w.navigation.Update(1.0f / 60.0f);
  const std::size_t before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    room.w.navigation.Update(1.0f / 60.0f);
    ++frames;
    if (frames % 60 == 0) {
      state.PauseTiming();
      room.SendOn();
      state.ResumeTiming();
    }
  }
  // Allocations while walking, new paths aside (they are asked for outside the timing).
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_NavCrowdStep)
    ->ArgsProduct({{10, 30}, {0, 1, 2}})
    ->ArgNames({"agents", "avoidance"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro
