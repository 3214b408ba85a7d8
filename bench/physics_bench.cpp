// Trigger contacts at restaurant scale: a hundred station zones, thirty
// moving bodies, and the idle pooled objects waiting under an inactive parent.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

// Builds a world of trigger zones, walls, moving bodies and inactive pooled objects, then times
// two things in it: a full fixed step, and the character movers' own Move calls. The fixed step
// places the bodies first and runs physics after, with a counting component on each zone to take
// the trigger callbacks. Both benchmarks do untimed work before reading the allocation count, so
// building the world is left out of the reported figure.
class ZoneCounter : public Component {
  BISTRO_COMPONENT(ZoneCounter)
 public:
  long long calls = 0;
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerExit(Collider&) override { ++calls; }
};

struct Restaurant {
  World w;
  std::vector<GameObject*> bodies;
  std::vector<CharacterController*> movers;
  long long frame = 0;

  Restaurant() {
    GameObject* floor = w.scene.CreateObject("floor");
    for (int i = 0; i < 100; ++i) {
      GameObject* z = w.scene.CreateObject("zone", floor);
      // Ten zones to a row, 4 apart: zone 57 sits at x = 28, z = 20. The boxes are 2 wide, which
      // leaves gaps of 2 where a body can leave one zone before it enters the next.
      z->SetPosition({static_cast<float>(i % 10) * 4.0f, 0, static_cast<float>(i / 10) * 4.0f});
      auto* box = z->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {2, 2, 2};
      z->AddComponent<ZoneCounter>();
    }
    for (int i = 0; i < 20; ++i) {
      GameObject* wall = w.scene.CreateObject("wall", floor);
      // Walls 2 wide at a spacing of 2 join into one unbroken line from x = -1 to x = 39.
      wall->SetPosition({static_cast<float>(i) * 2.0f, 0, -3});
      wall->AddComponent<BoxCollider>()->size = {2, 3, 0.2f};
    }
    for (int i = 0; i < 30; ++i) {
      GameObject* b = w.scene.CreateObject("body");
      if (i < 10) {
        movers.push_back(b->AddComponent<CharacterController>());
      } else {
        b->AddComponent<Rigidbody>()->isKinematic = true;
        b->AddComponent<CapsuleCollider>();
      }
      bodies.push_back(b);
    }
    GameObject* pool = w.scene.CreateObject("pool");
    // Switched off before it is filled, so the 1500 bodies below are created under an inactive
    // parent.
    pool->SetActive(false);
    for (int i = 0; i < 1500; ++i) {
      GameObject* idle = w.scene.CreateObject("idle", pool);
      idle->AddComponent<Rigidbody>();
      idle->AddComponent<CapsuleCollider>();
    }
  }

  // Each body walks its own circle across the zone grid.
  Vec3 Where(std::size_t i) const {
    float t = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
    float r = 6.0f + static_cast<float>(i % 7);
    // The centre (18, 18) is the middle of the zone grid, which runs from 0 to 36. Radii of 6 to
    // 12 keep the bodies between 6 and 30 on both axes. The angle grows by 0.014 radians a step,
    // about 449 steps a lap.
    return {18 + r * std::cos(t * 0.7f), 0, 18 + r * std::sin(t * 0.7f)};
  }

  void FixedStep() {
    ++frame;
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetPosition(Where(i));
    w.physics.Step(w.time.fixedDeltaTime);
  }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
  Restaurant r;
  for (int i = 0; i < 200; ++i) r.FixedStep();  // buffers reach their working size
  std::size_t allocsBefore = bench::AllocationCount();
  for (auto _ : state) r.FixedStep();
  // Divided by the iterations by hand, so the counter needs no averaging flag.
  state.counters["allocs/step"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations()));
  state.counters["colliders"] = static_cast<double>(r.w.physics.colliderCount());
  state.counters["contacts"] = static_cast<double>(r.w.physics.contactCount());
}
BENCHMARK(BM_PhysicsFixedStep);

void BM_CharacterMove(benchmark::State& state) {
  Restaurant r;
  r.w.physics.Step(r.w.time.fixedDeltaTime);
  for (auto* m : r.movers) m->Move({0.01f, 0, 0});  // warm up the scratch buffers
  std::size_t allocsBefore = bench::AllocationCount();
  float dir = 1;
  for (auto _ : state) {
    dir = -dir;
    // The sideways parts of two successive iterations cancel out, while the -0.05 adds up and
    // keeps pushing the movers towards the walls at z = -3.
    for (auto* m : r.movers) m->Move({0.1f * dir, 0, -0.05f});
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(state.iterations()));
  state.counters["movers"] = static_cast<double>(r.movers.size());
}
BENCHMARK(BM_CharacterMove);

}  // namespace
}  // namespace bistro
