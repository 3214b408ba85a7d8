// How the engine's cost grows with the world. One synthetic restaurant floor:
// pooled objects taken out, carried by tweens from one stack to another and
// given back; bodies (character movers and kinematic bodies) walking circles
// across a floor of trigger zones; components running timed sequences and
// repeating calls. Scaled three ways, at 1x, 4x and 16x:
//   Whole        everything together (the floor grows with the zones)
//   IdlePool     only the idle pool; the churn through it stays the same
//   BodiesZones  bodies and zones on a floor grown to keep their density
// A frame should cost about as many times more as the world is larger, and
// an idle pool nothing at all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bistro {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kZoneSpacing = 3.0f;  // metres between zone centres, both ways

// What a pooled object carries: a reset hook with no per-frame step.
class SeamToken : public Component {
  BISTRO_COMPONENT(SeamToken)
 public:
  int hops = 0;
};

// Hears its zone's contacts and nothing else.
class SeamZone : public Component {
  BISTRO_COMPONENT(SeamZone)
 public:
  long long calls = 0;
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerExit(Collider&) override { ++calls; }
};

// Walks its object round a circle: a mover through the character mover, a
// kinematic body by placing it.
class SeamWalker : public Component {
  BISTRO_COMPONENT(SeamWalker)
 public:
  Vec3 centre{};
  float radius = 3;
  float speed = 0.8f;  // radians per second
  float angle = 0;
  Ref<CharacterController> mover;

  void Update() override {
    angle += speed * kFrame;
    Vec3 to{centre.x + radius * std::cos(angle), 0, centre.z + radius * std::sin(angle)};
    if (CharacterController* m = mover.get()) m->Move(to - gameObject().position());
    else gameObject().SetPosition(to);
  }
};

// A timed sequence that wakes now and then, and a repeating call.
class SeamTimer : public Component {
  BISTRO_COMPONENT(SeamTimer)
 public:
  float period = 0.25f;
  long long ticks = 0;

  void Start() override {
    StartCoroutine(Loop());
    InvokeRepeating("tick", period, period * 3, [this] { ++ticks; });
  }

 private:
  Routine Loop() {
    for (;;) {
      co_await Seconds(period);
      ++ticks;
    }
  }
};

// Takes objects out of the pool every frame and sends each along two stacks
// by tweens before giving it back.
class SeamCarrier : public Component {
  BISTRO_COMPONENT(SeamCarrier)
 public:
  std::vector<GameObject*> stacks;
  std::vector<const char*> kinds;
  Tweens* tweens = nullptr;
  int perFrame = 1;
  unsigned next = 0;
  long long given = 0;

  void Update() override {
    for (int i = 0; i < perFrame; ++i) {
      GameObject* o = Pool::Instance()->Get(kinds[next % kinds.size()]);
      ++next;
      Hop(*o, 0);
    }
  }

 private:
  void Hop(GameObject& o, int hop) {
    GameObject* stack = stacks[(next * 7 + static_cast<unsigned>(hop) * 3) % stacks.size()];
    o.SetParent(stack, true);
    Vec3 slot{0, 0.1f * static_cast<float>(stack->childCount()), 0};
    ObjRef ref = &o;
    tweens->LocalMove(o, slot, 0.2f + 0.05f * static_cast<float>(hop)).OnComplete([this, ref, hop] {
      GameObject* obj = ref.get();
      if (!obj) return;
      if (hop == 0) {
        Hop(*obj, 1);
      } else {
        Pool::Instance()->SendBack(obj);
        ++given;
      }
    });
  }
};

BISTRO_REGISTER_COMPONENT(SeamToken);

struct Load {
  int pool = 1;    // idle pool
  int churn = 1;   // objects taken per frame, stacks
  int floor = 1;   // bodies, zones and floor area
  int timers = 1;  // timed sequences
};

class SeamFloor {
 public:
  explicit SeamFloor(const Load& load) {
    w.scene.BeginLoading();
    GameObject* p = w.scene.CreateObject("Pool");
    p->SetPosition({0, -50, 0});
    for (const char* kind : kKinds) Template(kind, p);
    p->AddComponent<Pool>();
    w.Boot();
    Pool* pool = Pool::Instance();
    // 500 idle objects per unit of pool, beyond the pool's own pre-fill.
    for (const char* kind : kKinds) {
      int want = 250 * load.pool;
      int have = pool->SubPool(kind)->childCount();
      if (want > have) pool->FillPool(kind, want - have);
    }

    GameObject* room = w.scene.CreateObject("Room");
    auto* carrier = room->AddComponent<SeamCarrier>();
    carrier->perFrame = 2 * load.churn;
    carrier->tweens = &w.tweens;
    carrier->kinds.assign(std::begin(kKinds), std::end(kKinds));
    for (int i = 0; i < 16 * load.churn; ++i) {
      GameObject* s = w.scene.CreateObject("stack" + std::to_string(i), room);
      s->SetPosition({static_cast<float>(i % 8) * 1.5f, 0, -4.0f - static_cast<float>(i / 8) * 1.5f});
      carrier->stacks.push_back(s);
    }

    // Zones in rows on the floor; the bodies' circles stay over the rows the
    // zones fill, so every scale has the same zones and bodies per square
    // metre (a square of side ceil(sqrt(n)) is only partly filled, and by
    // how much depends on n).
    const int zones = 40 * load.floor;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zones))));
    const int rows = (zones + side - 1) / side;
    const float width = static_cast<float>(side) * kZoneSpacing;
    const float depth = static_cast<float>(rows) * kZoneSpacing;
    GameObject* floor = w.scene.CreateObject("Floor", room);
    for (int i = 0; i < zones; ++i) {
      GameObject* z = w.scene.CreateObject("zone" + std::to_string(i), floor);
      z->SetPosition({static_cast<float>(i % side) * kZoneSpacing, 0, static_cast<float>(i / side) * kZoneSpacing});
      auto* box = z->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {2, 2, 2};
      z->AddComponent<SeamZone>();
    }
    uint32_t seed = 12345;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 10 * load.floor; ++i) {
      GameObject* b = w.scene.CreateObject("body" + std::to_string(i), room);
      auto* walk = b->AddComponent<SeamWalker>();
      walk->radius = 2.0f + 3.0f * rnd();
      walk->centre = {walk->radius + (width - 2 * walk->radius) * rnd(), 0,
                      walk->radius + (depth - 2 * walk->radius) * rnd()};
      walk->angle = 6.2831853f * rnd();
      walk->speed = 0.5f + rnd();
      b->SetPosition(walk->centre + Vec3{walk->radius * std::cos(walk->angle), 0, walk->radius * std::sin(walk->angle)});
      if (i % 2 == 0) {
        walk->mover = b->AddComponent<CharacterController>();
      } else {
        b->AddComponent<Rigidbody>()->isKinematic = true;
        b->AddComponent<CapsuleCollider>();
      }
    }

    for (int i = 0; i < 20 * load.timers; ++i) {
      GameObject* t = w.scene.CreateObject("timer" + std::to_string(i), room);
      t->AddComponent<SeamTimer>()->period = 0.1f + 0.01f * static_cast<float>(i % 30);
    }
  }

  World w;

 private:
  static constexpr const char* kKinds[] = {"Tray", "TakeAwayBag"};

  void Template(const char* kind, GameObject* parent) {
    GameObject* t = w.scene.CreateObject(kind, parent);
    t->AddComponent<SeamToken>();
    w.scene.CreateObject("model", t);
    w.scene.CreateObject("shadow", t)->SetActive(false);
  }
};

void BM_SeamScaling(benchmark::State& state, int variant) {
  const int n = static_cast<int>(state.range(0));
  Load load;
  if (variant == 0) load = {n, n, n, n};
  if (variant == 1) load.pool = n;
  if (variant == 2) load.floor = n;
  SeamFloor f(load);
  // Start-up and a few seconds of play: tweens, sequences and contacts reach
  // their working sizes.
  for (int i = 0; i < 300; ++i) f.w.Frame(kFrame);
  const std::size_t allocs = bench::AllocationCount();
  for (auto _ : state) f.w.Frame(kFrame);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocs),
                                                      benchmark::Counter::kAvgIterations);
  state.counters["objects"] = static_cast<double>(f.w.scene.objectCount());
  state.counters["colliders"] = static_cast<double>(f.w.physics.colliderCount());
  state.counters["contacts"] = static_cast<double>(f.w.physics.contactCount());
}
BENCHMARK_CAPTURE(BM_SeamScaling, Whole, 0)->ArgName("x")->Arg(1)->Arg(4)->Arg(16);
BENCHMARK_CAPTURE(BM_SeamScaling, IdlePool, 1)->ArgName("x")->Arg(1)->Arg(4)->Arg(16);
BENCHMARK_CAPTURE(BM_SeamScaling, BodiesZones, 2)->ArgName("x")->Arg(1)->Arg(4)->Arg(16);

}  // namespace
}  // namespace bistro
