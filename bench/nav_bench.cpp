// The walkable surface of a restaurant-sized floor: how long it takes to build
// at load, what a crowd of guests walking it costs per frame, and a whole
// frame of thirty guests going between tables, split into its parts.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/core/component_registry.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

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

// A guest's own thinking: once at a table it picks another, a little later.
class Wanderer : public Component {
  BISTRO_COMPONENT(Wanderer)
 public:
  int index = 0;
  float wait = 0;
  void Update() override {
    NavMeshAgent* a = GetComponent<NavMeshAgent>();
    if (a->hasPath()) return;
    wait -= world().time.deltaTime;
    if (wait > 0) return;
    wait = 0.5f;
    ++index;
    a->SetDestination({-8.0f + static_cast<float>((index * 7) % 4) * 5.0f, 0,
                       -2.0f + static_cast<float>((index * 5) % 3) * 3.5f + ((index & 1) ? 1.0f : -1.0f)});
  }
};
BISTRO_REGISTER_COMPONENT(Wanderer);

// The dining room at dinner: thirty guests with bodies, a zone at every
// table, chairs put out as obstacles and the door shut and opened now and then.
struct Dinner : DiningRoom {
  NavObstacle* door = nullptr;
  Dinner() {
    GameObject* root = w.scene.roots().front();
    GameObject* d = w.scene.CreateObject("Door", root);
    d->SetPosition({0, 1, 8.5f});
    door = d->AddComponent<NavObstacle>();
    door->size = {2, 2, 0.4f};
    for (int i = 0; i < 12; ++i) {
      const Vec3 table{-8.0f + static_cast<float>(i % 4) * 5.0f, 0.4f, -1.0f + static_cast<float>(i / 4) * 3.5f};
      GameObject* zone = w.scene.CreateObject("zone", root);
      zone->SetPosition(table);
      auto* c = zone->AddComponent<BoxCollider>();
      c->isTrigger = true;
      c->size = {3, 1, 2.5f};
      GameObject* chair = w.scene.CreateObject("chair", root);
      chair->SetPosition(table + Vec3{1.3f, 0.1f, 0});
      auto* ob = chair->AddComponent<NavObstacle>();
      ob->shape = NavObstacleShape::Cylinder;
      ob->radius = 0.3f;
      ob->height = 1;
    }
    for (int i = 0; i < 30; ++i) {
      GameObject* o = w.scene.CreateObject("guest");
      o->SetPosition({-10.0f + static_cast<float>(i % 10) * 2.0f, 0, -8.0f + static_cast<float>(i / 10) * 0.8f});
      auto* body = o->AddComponent<CapsuleCollider>();
      body->isTrigger = true;
      o->AddComponent<Rigidbody>()->isKinematic = true;
      guests.push_back(o->AddComponent<NavMeshAgent>());
      o->AddComponent<Wanderer>()->index = i;
    }
    w.Boot();
    w.navigation.Build();
    for (int i = 0; i < 300; ++i) w.Frame(1.0f / 60.0f);
  }
};

// part 0: the whole frame; 1: the navigation update alone; 2: the physics
// steps alone (as many as a 1/60 s frame takes). Logic is the rest.
void BM_DinnerFrame(benchmark::State& state) {
  Dinner d;
  const int part = static_cast<int>(state.range(0));
  const std::size_t before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    if (part == 0) d.w.Frame(1.0f / 60.0f);
    else if (part == 1) d.w.navigation.Update(1.0f / 60.0f);
    else d.w.physics.Step(d.w.time.fixedDeltaTime);
    ++frames;
    if (frames % 600 == 0) {
      state.PauseTiming();
      d.door->SetEnabled(!d.door->enabled());
      state.ResumeTiming();
    }
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_DinnerFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("part")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistro
