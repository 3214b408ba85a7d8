/*
 * Drives coroutines, delayed calls by name and fixed steps through a World, one simulated frame at
 * a time, and checks what has happened by each frame. Runner's coroutines write marks into its
 * log, so a test sees both the order of the resumes and the frame they came in. The fixture gives
 * each test a new World and Runner, and Frames moves time on by 0.1 s a frame by default. The last
 * two tests build their own World and check how a frame orders fixed steps and updates, and what
 * its clocks do.
 */
#include "platform/time/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/world.h"

namespace bistro {
namespace {

class Runner : public Component {
  BISTRO_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  bool flag = false;

  Routine Steps() {
    log.push_back("a");
    co_await Seconds(1.0f);
    log.push_back("b");
    co_await NextFrame();
    log.push_back("c");
    co_await Until([this] { return flag; });
    log.push_back("d");
  }
  Routine Child() {
    co_await Seconds(0.5f);
    log.push_back("child");
  }
  Routine Parent() {
    log.push_back("parent");
    co_await Child();
    log.push_back("after");
  }
  // Deactivating the object stops its coroutines, but the one that is executing runs on to its
  // next co_await. It is not resumed after that, so the last entry must not appear in the log.
  Routine SwitchSelfOff() {
    co_await NextFrame();
    gameObject().SetActive(false);
    log.push_back("still running until the next wait");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};

struct SchedulerTest : ::testing::Test {
  World w;
  Runner* r = nullptr;
  void SetUp() override { r = w.scene.CreateObject("r")->AddComponent<Runner>(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) w.Frame(dt);
  }
};

TEST_F(SchedulerTest, WaitsForSecondsFramesAndConditions) {
  r->StartCoroutine(r->Steps());
  EXPECT_EQ(r->log, (std::vector<std::string>{"a"})) << "runs to its first wait at once";
  Frames(9);
  EXPECT_EQ(r->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(r->log.back(), "b");
  Frames(1);
  EXPECT_EQ(r->log.back(), "c");
  Frames(3);
  EXPECT_EQ(r->log.back(), "c");
  r->flag = true;
  Frames(1);
  EXPECT_EQ(r->log.back(), "d");
  EXPECT_EQ(w.scheduler.runningCount(), 0u);
}

// Notes its late step in a shared log, to place end-of-frame resumes.
class LateNoter : public Component {
  BISTRO_COMPONENT(LateNoter)
 public:
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late"); }
};

TEST_F(SchedulerTest, EndOfFrameComesAfterTheLateStepsAndWhileWaitsForAFalseCondition) {
  r->gameObject().AddComponent<LateNoter>()->log = &r->log;
  // The runner comes in as a parameter because a coroutine copies its parameters into its frame. A
  // lambda's captures stay in the closure object, which the coroutine could outlive.
  auto eof = [](Runner* self) -> Routine {
    co_await EndOfFrame();
    self->log.push_back("end of frame");
  };
  r->StartCoroutine(eof(r));
  Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"late", "end of frame"}));

  r->log.clear();
  r->flag = true;
  auto busy = [](Runner* self) -> Routine {
    co_await While([self] { return self->flag; });
    self->log.push_back("free");
  };
  r->StartCoroutine(busy(r));
  Frames(3);
  // LateNoter still adds an entry every frame, so the test counts the "free" entries instead of
  // comparing the whole log.
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "free"), 0);
  r->flag = false;
  Frames(1);
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "free"), 1);
}

TEST_F(SchedulerTest, AwaitingASequenceWaitsForIt) {
  r->StartCoroutine(r->Parent());
  // Four frames make 0.4 s, short of the child's 0.5 s, and two more make 0.6 s. The next test
  // pins down the exact frame.
  Frames(4);
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent"}));
  Frames(2);
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent", "child", "after"}));
}

TEST_F(SchedulerTest, AWaitingSequenceGoesOnInTheFrameItsChildEnds) {
  // Whichever slots the two sequences sit in.
  for (bool childFirst : {false, true}) {
    SCOPED_TRACE(childFirst ? "child in a lower slot" : "child in a higher slot");
    r->log.clear();
    if (childFirst) {
      // Free two slots so that the child, started second, takes the lower one.
      RoutineHandle low = r->StartCoroutine(r->Forever());
      RoutineHandle high = r->StartCoroutine(r->Forever());
      // Both are stopped before a frame has passed, so neither logs a "tick". For the parent to
      // get the higher slot, the slot freed last has to be handed out first.
      r->StopCoroutine(low);
      r->StopCoroutine(high);
    }
    r->StartCoroutine(r->Parent());
    Frames(4);
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent"}));
    Frames(1);  // the child's half second is up
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent", "child", "after"}));
    EXPECT_EQ(w.scheduler.runningCount(), 0u);
  }
}

TEST_F(SchedulerTest, DeactivationStopsSequencesButDisablingDoesNot) {
  RoutineHandle h = r->StartCoroutine(r->Forever());
  Frames(2);
  r->SetEnabled(false);
  Frames(2);
  // Two ticks came while enabled and two while disabled.
  EXPECT_EQ(r->log.size(), 4u);
  r->gameObject().SetActive(false);
  EXPECT_FALSE(w.scheduler.IsRunning(h));
  Frames(2);
  EXPECT_EQ(r->log.size(), 4u);
}

TEST_F(SchedulerTest, ASequenceMayDeactivateItsOwnObject) {
  r->StartCoroutine(r->SwitchSelfOff());
  Frames(3);
  EXPECT_EQ(r->log, (std::vector<std::string>{"still running until the next wait"}));
  EXPECT_EQ(w.scheduler.runningCount(), 0u);
}

TEST_F(SchedulerTest, InactiveObjectsStartNoSequence) {
  r->gameObject().SetActive(false);
  EXPECT_FALSE(r->StartCoroutine(r->Forever()));
}

TEST_F(SchedulerTest, DelayedAndRepeatingCallsByName) {
  int once = 0, rep = 0;
  r->Invoke("StartWorking", 1.0f, [&] { ++once; });
  r->InvokeRepeating("TrayProduce", 1.0f, 0.2f, [&] { ++rep; });
  EXPECT_TRUE(r->IsInvoking("TrayProduce"));
  // Both first calls are due at 1.0 s, in the tenth frame. The repeats then fall at 1.2, 1.4, 1.6,
  // 1.8 and 2.0 s.
  Frames(9);
  EXPECT_EQ(once, 0);
  Frames(1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(rep, 1);
  Frames(10);  // one more second: five more productions
  EXPECT_EQ(rep, 6);
  EXPECT_EQ(once, 1);
  r->CancelInvoke("TrayProduce");
  EXPECT_FALSE(r->IsInvoking("TrayProduce"));
  Frames(10);
  EXPECT_EQ(rep, 6);
}

TEST_F(SchedulerTest, CallsMayScheduleAndCancelFromInside) {
  int loops = 0, echoes = 0;
  r->InvokeRepeating("Loop", 0.1f, 0.1f, [&] {
    // The third call cancels its own repetition and then still uses its captures, so a call has to
    // stay alive until it returns. That third call also schedules its echo, which makes three of
    // each.
    if (++loops == 3) r->CancelInvoke("Loop");
    r->Invoke("Echo", 0.0f, [&] { ++echoes; });
  });
  Frames(10);
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(echoes, 3);
}

TEST_F(SchedulerTest, DestroyedOwnerDropsItsCalls) {
  int n = 0;
  r->Invoke("Later", 0.5f, [&] { ++n; });
  w.scene.Destroy(&r->gameObject());
  Frames(10);
  EXPECT_EQ(n, 0);
}

struct Counter : Component {
  BISTRO_COMPONENT(Counter)
 public:
  int fixed = 0;
  // The number of fixed steps done by the time of each Update, which makes the order of the two
  // visible.
  std::vector<int> fixedAtUpdate;
  void FixedUpdate() override { ++fixed; }
  void Update() override { fixedAtUpdate.push_back(fixed); }
};

TEST(WorldFrame, FixedStepsCatchUpBeforeUpdates) {
  World w;
  auto* c = w.scene.CreateObject("c")->AddComponent<Counter>();
  for (int i = 0; i < 6; ++i) w.Frame(1 / 60.0f);
  // 0.1 s is five physics steps of 0.02 s.
  EXPECT_EQ(c->fixed, 5);
  // After two frames 0.033 s have passed, which holds one step, and after three 0.05 s, which
  // holds two. Were updates run before the fixed steps, the list would begin 0, 0, 1.
  EXPECT_EQ(c->fixedAtUpdate, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  w.Frame(0.1f);
  EXPECT_EQ(c->fixedAtUpdate.back(), 10);
}

TEST(WorldFrame, TheVirtualWallClockFollowsFrameTimeAndRunsOnWhilePaused) {
  World w;
  const long long start = w.time.WallClockMs();
  for (int i = 0; i < 60; ++i) w.Frame(1 / 60.0f);
  // A frame lasts 16.67 ms, so the clock must carry the fractions: cutting each frame to 16 ms
  // would give only 960.
  EXPECT_EQ(w.time.WallClockMs() - start, 1000);
  w.Pause(true);
  for (int i = 0; i < 30; ++i) w.Frame(1 / 60.0f);
  w.Pause(false);
  EXPECT_NEAR(w.time.time, 1.0, 1e-6) << "time since load stands still while paused";
  EXPECT_EQ(w.time.WallClockMs() - start, 1500);
}

}  // namespace
}  // namespace bistro
