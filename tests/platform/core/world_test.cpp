#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bistro {
namespace {

using Phases = std::vector<std::string>;

// Comes out of the pool at the end of one frame and goes back in the next:
// its first-frame step and its destruction show where those phases fall.
class Visitor : public Component {
  BISTRO_COMPONENT(Visitor)
 public:
  Phases* seen = nullptr;
  void Start() override { seen->push_back("first-frame step"); }
  void OnDestroy() override { seen->push_back("destroy queue"); }
};

// Hears every phase of a frame: its own steps, its zone, a timed sequence
// waiting a frame and one waiting for the end of the frame, a repeating call
// and a tween.
class PhaseProbe : public Component {
  BISTRO_COMPONENT(PhaseProbe)
 public:
  Phases seen;

  void Start() override {
    StartCoroutine(EveryFrame());
    StartCoroutine(EveryEndOfFrame());
    const float period = gameObject().scene().world().time.fixedDeltaTime;
    InvokeRepeating("Tick", 0, period, [this] { seen.push_back("delayed call"); });
    gameObject().scene().world().tweens.Float(0, 1, 1000, [this](float) { seen.push_back("tween"); });
  }
  void FixedUpdate() override { seen.push_back("fixed step"); }
  void OnTriggerStay(Collider&) override { seen.push_back("zone stay"); }
  void Update() override {
    seen.push_back("update");
    if (visitor_) gameObject().scene().Destroy(visitor_.get());
  }
  void LateUpdate() override {
    seen.push_back("late update");
    GameObject* o = gameObject().scene().CreateObject("Visitor");
    o->AddComponent<Visitor>()->seen = &seen;
    visitor_ = o;
  }

 private:
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      seen.push_back("timed sequence");
    }
  }
  Routine EveryEndOfFrame() {
    for (;;) {
      co_await EndOfFrame();
      seen.push_back("end of frame");
    }
  }
  ObjRef visitor_;
};

TEST(WorldFrameTest, PhasesOfAFrameComeInTheirWrittenOrder) {
  World w;
  GameObject* zone = w.scene.CreateObject("Zone");
  auto* probe = zone->AddComponent<PhaseProbe>();
  auto* box = zone->AddComponent<BoxCollider>();
  box->isTrigger = true;
  GameObject* body = w.scene.CreateObject("Body");
  body->AddComponent<Rigidbody>()->isKinematic = true;
  body->AddComponent<SphereCollider>();

  // A frame of exactly one physics step; the first frames start everything.
  const float dt = w.time.fixedDeltaTime;
  for (int i = 0; i < 3; ++i) w.Frame(dt);
  probe->seen.clear();
  w.Frame(dt);
  EXPECT_EQ(probe->seen, (Phases{"first-frame step", "fixed step", "zone stay", "update", "delayed call",
                                 "timed sequence", "tween", "late update", "end of frame", "destroy queue"}));
}

// Misuse of the engine stops a debug build with a message naming it.
class FrameInFrame : public Component {
  BISTRO_COMPONENT(FrameInFrame)
 public:
  void Update() override { gameObject().scene().world().Frame(0.02f); }
};

class WorldMisuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "misuse is only checked in debug builds";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(WorldMisuseTest, AFrameStartedFromInsideAFrame) {
  World w;
  w.scene.CreateObject("Loop")->AddComponent<FrameInFrame>();
  EXPECT_DEATH(
      {
        w.Frame(0.02f);
        w.Frame(0.02f);
      },
      "World::Frame called from inside a frame");
}

TEST_F(WorldMisuseTest, AnObjectOfAnotherWorldHandedToAScene) {
  World mine;
  World theirs;
  GameObject* stranger = theirs.scene.CreateObject("Stranger");
  GameObject* local = mine.scene.CreateObject("Local");
  EXPECT_DEATH(mine.scene.Destroy(stranger), "Destroy: the object belongs to another scene");
  EXPECT_DEATH(local->SetParent(stranger), "SetParent: the new parent belongs to another scene");
  EXPECT_DEATH(mine.scene.Instantiate(*stranger), "Instantiate: the original belongs to another scene");
}

TEST_F(WorldMisuseTest, AReferenceToADestroyedComponentUsedThroughArrow) {
  World w;
  GameObject* o = w.scene.CreateObject("Gone");
  Ref<FrameInFrame> ref = o->AddComponent<FrameInFrame>();
  ObjRef obj = o;
  w.scene.Destroy(o);
  w.scene.FlushDestroyed();
  EXPECT_EQ(ref.get(), nullptr) << "reading a dead reference is fine: it reads none";
  EXPECT_DEATH(ref->enabled(), "a component reference used through -> or \\* reads none");
  EXPECT_DEATH(obj->name(), "an object reference used through -> or \\* reads none");
}

}  // namespace
}  // namespace bistro
