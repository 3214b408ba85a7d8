#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

// Writes "self:kind:other" for every trigger call its object hears.
class Recorder : public Component {
  BISTRO_COMPONENT(Recorder)
 public:
  std::vector<std::string>* log = nullptr;
  InplaceFunction<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& o) override {
    Note("enter", o);
    if (onEnter) onEnter(o);
  }
  void OnTriggerStay(Collider& o) override { Note("stay", o); }
  void OnTriggerFrameStay(Collider& o) override {
    if (frames) Note("frame", o);
  }
  void OnTriggerExit(Collider& o) override { Note("exit", o); }
  bool frames = false;  // notes frame stays too
  long fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }

 private:
  void Note(const char* kind, Collider& o) {
    log->push_back(gameObject().name() + ":" + kind + ":" + o.gameObject().name());
  }
};

using Log = std::vector<std::string>;

struct PhysicsTest : ::testing::Test {
  World w;
  Log log;

  void Step() { w.physics.Step(w.time.fixedDeltaTime); }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
  GameObject* Obj(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* o = w.scene.CreateObject(name, parent);
    o->SetPosition(at);
    o->AddComponent<Recorder>()->log = &log;
    return o;
  }
  BoxCollider* Zone(const std::string& name, Vec3 at, Vec3 size = {2, 2, 2}) {
    auto* box = Obj(name, at)->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
  }
  SphereCollider* Body(const std::string& name, Vec3 at, float radius = 0.5f) {
    GameObject* o = Obj(name, at);
    o->AddComponent<Rigidbody>()->isKinematic = true;
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
  }
};

TEST_F(PhysicsTest, BodyWalkingThroughAZoneEntersStaysAndLeaves) {
  Zone("zone", {0, 0, 0});
  SphereCollider* body = Body("body", {-3, 0, 0});
  Log seen;
  for (float x : {-3.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) {
    body->gameObject().SetPosition({x, 0, 0});
    w.Frame(w.time.fixedDeltaTime);  // one fixed step per frame
    Log step = Take();
    seen.push_back(std::to_string(static_cast<int>(x)) + (step.empty() ? "" : " " + step[0] + " " + step[1]));
    EXPECT_TRUE(step.empty() || step.size() == 2) << "one call per side";
  }
  EXPECT_EQ(seen, (Log{"-3", "-1 zone:enter:body body:enter:zone", "0 zone:stay:body body:stay:zone",
                       "1 zone:stay:body body:stay:zone", "2 zone:exit:body body:exit:zone", "3"}));
}

// Frame stays follow the frames, whatever number of physics steps each frame
// takes (0.02 s steps: two in some frames at 1/30, none in some at 1/120),
// while the per-step stays follow the steps.
TEST_F(PhysicsTest, FrameStaysComeOncePerFrameAndStaysOncePerStep) {
  for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
    SCOPED_TRACE(1 / frame);
    World world;
    Log seen;
    auto obj = [&](const char* name, Vec3 at) {
      GameObject* o = world.scene.CreateObject(name);
      o->SetPosition(at);
      auto* r = o->AddComponent<Recorder>();
      r->log = &seen;
      r->frames = true;
      return o;
    };
    auto* zone = obj("zone", {})->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2, 2, 2};
    GameObject* body = obj("body", {0, 0, 0});
    Recorder* clock = zone->gameObject().GetComponent<Recorder>();
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<SphereCollider>()->radius = 0.5f;

    const int frames = static_cast<int>(std::lround(0.5f / frame));
    long steps = 0, stepStays = 0, frameStays = 0;
    bool entered = false;
    for (int f = 0; f < frames; ++f) {
      long stepsBefore = clock->fixedSteps;
      world.Frame(frame);
      long stepsNow = clock->fixedSteps - stepsBefore;
      Log mine;
      mine.swap(seen);
      int enters = static_cast<int>(std::count(mine.begin(), mine.end(), "zone:enter:body"));
      int inFrame = static_cast<int>(std::count(mine.begin(), mine.end(), "zone:frame:body"));
      if (entered) {
        steps += stepsNow;
        stepStays += std::count(mine.begin(), mine.end(), "zone:stay:body");
        frameStays += inFrame;
        EXPECT_EQ(inFrame, 1) << "frame " << f;
        // Both sides, in handle order, after the frame's steps.
        ASSERT_GE(mine.size(), 2u);
        EXPECT_EQ((Log{mine.end() - 2, mine.end()}), (Log{"zone:frame:body", "body:frame:zone"})) << "frame " << f;
      } else {
        EXPECT_EQ(inFrame, 0) << "no frame stay in the frame the contact begins";
      }
      entered = entered || enters > 0;
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(stepStays, steps) << "one stay per physics step";
    EXPECT_GT(frameStays, 0);
    EXPECT_NE(frameStays, stepStays) << "the test needs frames unlike the steps";

    // Out of the zone: frame stays go on only until the step that sees it
    // leave; from the leave on, nothing.
    body->SetPosition({10, 0, 0});
    for (int f = 0; f < 6; ++f) world.Frame(frame);
    auto exit = std::find(seen.begin(), seen.end(), "zone:exit:body");
    ASSERT_NE(exit, seen.end());
    EXPECT_EQ(std::count(exit, seen.end(), "zone:frame:body"), 0);
  }
}

TEST_F(PhysicsTest, ContactEndsWhenEitherSideLeavesTheWorld) {
  BoxCollider* zone = Zone("zone", {0, 0, 0});
  SphereCollider* body = Body("body", {0, 0, 0});
  Step();
  Take();

  // Deactivated body: the zone hears the leave, the inactive body nothing.
  body->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(Take(), (Log{"zone:exit:body"}));
  Step();
  EXPECT_EQ(Take(), Log{});
  body->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Log{"zone:enter:body", "body:enter:zone"}));

  // Switched-off zone: the body hears the leave, the zone no more events.
  zone->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), (Log{"body:exit:zone"}));
  Step();
  EXPECT_EQ(Take(), Log{});
  zone->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Log{"zone:enter:body", "body:enter:zone"}));

  // Off and on again between two steps changes nothing.
  zone->SetEnabled(false);
  zone->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Log{"zone:stay:body", "body:stay:zone"}));
}

TEST_F(PhysicsTest, DestroyedBodyLeavesTheZoneWhileItCanStillBeNamed) {
  Zone("zone", {0, 0, 0});
  SphereCollider* body = Body("body", {0, 0, 0});
  Step();
  Take();
  w.scene.Destroy(&body->gameObject());
  w.Frame(0.001f);  // no fixed step; the object goes at the end of the frame
  EXPECT_EQ(Take(), (Log{"zone:exit:body"}));
  Step();
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(w.physics.contactCount(), 0u);
}

TEST_F(PhysicsTest, PairsThatAreNotTriggerAndBodyStayQuiet) {
  // Two zones, no body.
  Zone("a", {0, 0, 0});
  Zone("b", {0.5f, 0, 0});
  // Solid body against a solid wall.
  Body("rolling", {10, 0, 0});
  Obj("wall", {10.5f, 0, 0})->AddComponent<BoxCollider>();
  // A trigger carried by a body against that same body's own capsule.
  GameObject* player = Obj("player", {20, 0, 0});
  player->AddComponent<CharacterController>();
  Obj("reach", {20, 0, 0}, player)->AddComponent<SphereCollider>()->isTrigger = true;
  Step();
  Step();
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(w.physics.contactCount(), 0u);
}

TEST_F(PhysicsTest, EventsFollowHandleOrderWithLeavesFirst) {
  // Slots are reused last-freed first, so creation order and handle order
  // differ here.
  std::vector<GameObject*> spares;
  for (int i = 0; i < 6; ++i) {
    spares.push_back(w.scene.CreateObject("spare"));
    spares.back()->AddComponent<Recorder>();
  }
  for (GameObject* s : spares) w.scene.Destroy(s);
  w.Frame(0.001f);

  Zone("left", {-2, 0, 0});
  BoxCollider* z1 = Zone("z1", {0, 0, 0});
  BoxCollider* z2 = Zone("z2", {0, 0, 0});
  BoxCollider* z3 = Zone("z3", {0, 0, 0});
  SphereCollider* body = Body("body", {-2, 0, 0});
  Step();
  Take();

  body->gameObject().SetPosition({0, 0, 0});
  Step();
  std::vector<BoxCollider*> zones{z1, z2, z3};
  std::sort(zones.begin(), zones.end(), [](BoxCollider* a, BoxCollider* b) {
    return a->handle().slot != b->handle().slot ? a->handle().slot < b->handle().slot
                                                : a->handle().serial < b->handle().serial;
  });
  ASSERT_NE(zones[0], z1) << "the test needs a handle order unlike creation order";
  Log expected{"left:exit:body", "body:exit:left"};
  for (BoxCollider* z : zones) {
    // The body's components hear about each pair right after the zone's.
    bool bodyFirst = body->handle().slot < z->handle().slot;
    std::string zn = z->gameObject().name();
    if (bodyFirst) {
      expected.push_back("body:enter:" + zn);
      expected.push_back(zn + ":enter:body");
    } else {
      expected.push_back(zn + ":enter:body");
      expected.push_back("body:enter:" + zn);
    }
  }
  EXPECT_EQ(Take(), expected);
}

TEST_F(PhysicsTest, CallbacksChangeTheWorldFromTheNextStep) {
  BoxCollider* pool = Zone("pool", {0, 0, 0});
  Zone("later", {0, 0, 0});
  SphereCollider* body = Body("body", {0, 0, 0});
  GameObject* spawned = nullptr;
  // Entering the pool zone sends the body back to its pool and switches the
  // zone off, mid-dispatch, and drops a new zone where the body stands.
  pool->gameObject().GetComponent<Recorder>()->onEnter = [&](Collider& other) {
    other.gameObject().SetActive(false);
    pool->SetEnabled(false);
    spawned = Obj("spawned", {0, 0, 0});
    spawned->AddComponent<SphereCollider>()->isTrigger = true;
  };
  Step();
  Log first = Take();
  // The pool heard first (lower handle); the body, inactive now, hears nothing
  // more; the other zone still gets this step's enter; the new zone waits.
  EXPECT_EQ(first, (Log{"pool:enter:body", "later:enter:body"}));
  Step();
  EXPECT_EQ(Take(), (Log{"later:exit:body"}));
  body->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Log{"later:enter:body", "body:enter:later", "body:enter:spawned", "spawned:enter:body"}));
}

TEST_F(PhysicsTest, OnlyActiveEnabledCollidersCost) {
  GameObject* idle = w.scene.CreateObject("idle");
  idle->SetActive(false);
  for (int i = 0; i < 50; ++i) {
    auto* z = w.scene.CreateObject("pooled", idle)->AddComponent<BoxCollider>();
    z->isTrigger = true;
  }
  Body("body", {0, 0, 0});
  EXPECT_EQ(w.physics.colliderCount(), 1u);
  idle->SetActive(true);
  EXPECT_EQ(w.physics.colliderCount(), 51u);
  Step();
  EXPECT_EQ(w.physics.contactCount(), 50u);
  EXPECT_EQ(Take().size(), 50u);
  idle->SetActive(false);
  EXPECT_EQ(w.physics.colliderCount(), 1u);
  Step();
  EXPECT_EQ(w.physics.contactCount(), 0u);
  EXPECT_EQ(Take().size(), 50u) << "the body hears every pooled zone go";
}

TEST_F(PhysicsTest, ShapesFollowWorldPlacement) {
  // A parent's scale and turn reach the child's box: a 1 m box scaled by 4
  // along x and turned 90 degrees spans 4 m along z.
  GameObject* parent = w.scene.CreateObject("parent");
  parent->SetLocalScale({4, 1, 1});
  parent->SetLocalEulerAngles({0, 90, 0});
  GameObject* zoneObj = Obj("zone", {0, 0, 0}, parent);
  auto* zone = zoneObj->AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->center = {0.25f, 0, 0};  // local: shifted 1 m along world -z
  SphereCollider* body = Body("body", {0, 0, -2.9f}, 0.1f);
  Step();
  EXPECT_TRUE(w.physics.IsTouching(*zone, *body));
  body->gameObject().SetPosition({0, 0, 1.2f});
  Step();
  EXPECT_FALSE(w.physics.IsTouching(*zone, *body));
  body->gameObject().SetPosition({0.65f, 0, 0});
  Step();
  EXPECT_FALSE(w.physics.IsTouching(*zone, *body)) << "half a metre wide across";
}

TEST_F(PhysicsTest, OverlapSphereListsCollidersInHandleOrder) {
  BoxCollider* a = Zone("a", {1, 0, 0});
  SphereCollider* b = Body("b", {-1, 0, 0});
  Zone("far", {10, 0, 0});
  auto* c = Obj("c", {0, 1, 0})->AddComponent<CapsuleCollider>();
  EXPECT_EQ(w.physics.OverlapSphere({0, 0, 0}, 0.6f), (std::vector<Collider*>{a, b, c}));
  EXPECT_EQ(w.physics.OverlapSphere({0, 0, 0}, 0.6f, false), (std::vector<Collider*>{b, c}));
  c->SetEnabled(false);
  EXPECT_EQ(w.physics.OverlapSphere({0, 0, 0}, 0.6f), (std::vector<Collider*>{a, b}));
}

TEST_F(PhysicsTest, CopiesKeepTheAuthoredShape) {
  BoxCollider* zone = Zone("zone", {0, 0, 0}, {3, 1, 1});
  zone->center = {0, 0.5f, 0};
  auto* capsule = zone->gameObject().AddComponent<CapsuleCollider>();
  capsule->radius = 0.25f;
  capsule->height = 3;
  capsule->direction = 2;
  GameObject* copy = w.scene.Instantiate(zone->gameObject());
  auto* box = copy->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, (Vec3{3, 1, 1}));
  EXPECT_EQ(box->center, (Vec3{0, 0.5f, 0}));
  auto* cap = copy->GetComponent<CapsuleCollider>();
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->direction, 2);
  EXPECT_FLOAT_EQ(cap->height, 3);
  EXPECT_EQ(w.physics.colliderCount(), 4u);
}

// What a contact is, worked out from scratch: both in the world, a trigger
// and a body among them, not one body, shapes overlapping where the objects
// stand now.
bool ShouldTouch(const Collider& a, const Collider& b) {
  if (!a.registered() || !b.registered()) return false;
  auto bodyOf = [](const Collider& c) -> const GameObject* {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
      if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return o;
      if (auto* cc = o->GetComponent<CharacterController>(); cc && cc->registered()) return o;
    }
    return nullptr;
  };
  const GameObject* ba = bodyOf(a);
  const GameObject* bb = bodyOf(b);
  const bool ta = a.isTrigger && !a.isCharacter(), tb = b.isTrigger && !b.isCharacter();
  if (!ta && !tb) return false;
  if (!ba && !bb) return false;
  if (ba == bb) return false;
  const bool aFirst = a.handle().slot != b.handle().slot ? a.handle().slot < b.handle().slot
                                                          : a.handle().serial < b.handle().serial;
  return aFirst ? Overlap(a.WorldShape(), b.WorldShape()) : Overlap(b.WorldShape(), a.WorldShape());
}

// Zones, solids and bodies under parents that move, turn, scale, swap
// parents, switch on and off and gain or lose bodies, step after step: the
// contacts are always those worked out from scratch, and so are the solids a
// mover finds and what a sphere overlaps.
TEST_F(PhysicsTest, KeptShapesAlwaysMatchWhereTheObjectsStandNow) {
  uint32_t seed = 99;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto pick = [&rnd](std::size_t n) { return static_cast<std::size_t>(rnd(0, static_cast<float>(n) - 0.01f)); };
  std::vector<GameObject*> parents;
  for (int i = 0; i < 6; ++i) parents.push_back(Obj("parent" + std::to_string(i), {rnd(-12, 12), 0, rnd(-12, 12)}));
  std::vector<Collider*> colliders;
  for (int i = 0; i < 40; ++i) {
    GameObject* parent = i % 3 == 0 ? nullptr : parents[pick(parents.size())];
    GameObject* o = Obj("c" + std::to_string(i), {rnd(-12, 12), rnd(-1, 1), rnd(-12, 12)}, parent);
    Collider* c = nullptr;
    switch (i % 4) {
      case 0: {
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {rnd(0.5f, 5), rnd(0.5f, 2), rnd(0.5f, 5)};
        c = box;
        break;
      }
      case 1: c = o->AddComponent<SphereCollider>(); break;
      case 2: c = o->AddComponent<CapsuleCollider>(); break;
      default: c = o->AddComponent<CharacterController>(); break;
    }
    c->isTrigger = i % 2 == 0;
    if (i % 5 == 0) o->AddComponent<Rigidbody>();
    colliders.push_back(c);
  }
  std::vector<Shape> solids;
  std::vector<Collider*> overlapping;
  for (int step = 0; step < 300; ++step) {
    for (int k = 0; k < 6; ++k) {
      GameObject& o = colliders[pick(colliders.size())]->gameObject();
      GameObject& p = *parents[pick(parents.size())];
      switch (pick(8)) {
        case 0: o.SetPosition({rnd(-12, 12), rnd(-1, 1), rnd(-12, 12)}); break;
        case 1: p.SetLocalPosition(p.localPosition() + Vec3{rnd(-2, 2), 0, rnd(-2, 2)}); break;
        case 2: p.SetLocalEulerAngles({0, rnd(0, 360), 0}); break;
        case 3: p.SetLocalScale({rnd(0.5f, 2), 1, rnd(0.5f, 2)}); break;
        case 4: o.SetParent(pick(3) == 0 ? nullptr : &p); break;
        case 5: o.SetActive(!o.activeSelf()); break;
        case 6:
          if (auto* rb = p.GetComponent<Rigidbody>()) rb->SetEnabled(!rb->enabled());
          else p.AddComponent<Rigidbody>();
          break;
        default: p.SetParent(pick(2) == 0 ? nullptr : parents[pick(parents.size())]); break;
      }
    }
    Step();
    Take();
    for (std::size_t i = 0; i < colliders.size(); ++i)
      for (std::size_t j = i + 1; j < colliders.size(); ++j)
        ASSERT_EQ(w.physics.IsTouching(*colliders[i], *colliders[j]), ShouldTouch(*colliders[i], *colliders[j]))
            << "step " << step << ": " << colliders[i]->gameObject().name() << " and "
            << colliders[j]->gameObject().name();

    // Queries between steps see moves made since the last step.
    parents[pick(parents.size())]->SetLocalPosition({rnd(-12, 12), 0, rnd(-12, 12)});
    const Vec3 at{rnd(-12, 12), 0, rnd(-12, 12)};
    const Bounds region = Bounds::FromCenterExtents(at, {3, 3, 3});
    GameObject& self = colliders[pick(colliders.size())]->gameObject();
    solids.clear();
    w.physics.GatherSolids(region, self, solids);
    std::vector<Collider*> expectSolids, expectOverlap;
    for (Collider* c : colliders) {  // already in handle order: made one after another
      if (!c->registered()) continue;
      Shape s = c->WorldShape();
      if (!(c->isTrigger && !c->isCharacter()) && !c->gameObject().IsChildOf(self) && BoundsOf(s).Intersects(region))
        expectSolids.push_back(c);
      const Shape probe = Sphere{at, 2.5f};
      if (BoundsOf(s).Intersects(BoundsOf(probe)) && Overlap(probe, s)) expectOverlap.push_back(c);
    }
    ASSERT_EQ(solids.size(), expectSolids.size()) << "step " << step;
    for (std::size_t i = 0; i < solids.size(); ++i)
      ASSERT_EQ(BoundsOf(solids[i]).min, BoundsOf(expectSolids[i]->WorldShape()).min) << "step " << step;
    w.physics.OverlapSphere(at, 2.5f, overlapping);
    ASSERT_EQ(overlapping, expectOverlap) << "step " << step;
  }
}

}  // namespace
}  // namespace bistro
