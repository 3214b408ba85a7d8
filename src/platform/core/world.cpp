#include "platform/core/world.h"

#include <chrono>

#include "platform/core/assert.h"
#include "platform/core/component_registry.h"

namespace bistro {

namespace {
double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Per thread: worlds on other threads are never seen.
thread_local World* t_world = nullptr;
}  // namespace

World::World(Unbound) : store(std::make_unique<MemoryStore>()), analytics(std::make_unique<MemoryAnalytics>()) {
  bound_ = false;
  scene.world_ = this;
  haptics.Bind(&time);
  ComponentRegistry::Get().Seal();
}

World::World() : World(Unbound{}) {
  bound_ = true;
  previous_ = t_world;
  MakeCurrent();
}

World::~World() {
  // Sequences and tweens go before the objects they point at.
  scheduler.Clear();
  tweens.Clear();
  physics.Clear();
  navigation.Clear();
  if (t_world == this || bound_) {
    t_world = previous_;
    Scene::SetCurrent(previous_ ? &previous_->scene : nullptr);
  }
}

World& World::Current() {
  BISTRO_ASSERT(t_world, "no world is current on this thread");
  return *t_world;
}
bool World::HasCurrent() { return t_world != nullptr; }

void World::MakeCurrent() {
  t_world = this;
  Scene::SetCurrent(&scene);
}

void World::Boot() {
  BISTRO_ASSERT(!inFrame_, "World::Boot called from inside a frame");
  MakeCurrent();
  scene.FinishLoading();
  // The walkable surface is part of loading too, not of the first frame.
  navigation.BuildPending();
  // Loading counts as a frame of its own: whatever its creation steps got rid
  // of (a scene singleton's duplicate) is gone before the first frame.
  scene.FlushDestroyed();
}

void World::Frame(float dt) {
  BISTRO_ASSERT(!inFrame_, "World::Frame called from inside a frame");
  MakeCurrent();
  if (paused_) {
    // A paused application runs nothing; only the wall clock goes on.
    time.pausedSeconds += dt;
    return;
  }
  // Cleared however the frame ends: a game step may throw out of it.
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
    InFrame(const InFrame&) = delete;
    InFrame& operator=(const InFrame&) = delete;
  } inFrame(inFrame_);
  time.deltaTime = dt;
  time.time += dt;
  ++time.frameCount;
  scene.SetTime(time.time);

  // 1. First-frame steps of everything enabled since the last frame.
  scene.RunPendingStarts();

  // 2. Fixed physics steps due by now, each with its trigger contacts.
  fixedAccumulator_ += dt;
  while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime) {
    fixedAccumulator_ -= time.fixedDeltaTime;
    time.inFixedStep = true;
    scene.ForEachLiveWith(FrameStep::Fixed, [](Component& c) {
      if (c.started()) c.FixedUpdate();
    });
    if (timings) {
      double t0 = Seconds();
      physics.Step(time.fixedDeltaTime);
      timings->physics += Seconds() - t0;
    } else {
      physics.Step(time.fixedDeltaTime);
    }
    time.inFixedStep = false;
    scene.RunPendingStarts();
  }
  // Then, once, the frame stays of the bodies still in the zones they were in.
  physics.DeliverFrameStays();

  // 3. Every-frame steps. Something switched on after this frame's
  // first-frame steps waits for its own before any every-frame step.
  scene.ForEachLiveWith(FrameStep::Update, [](Component& c) {
    if (c.started() && c.isActiveAndEnabled()) c.Update();
  });

  // 4. Delayed and repeating calls by name.
  scheduler.RunInvokes();

  // 5. Timed sequences whose wait is over.
  scheduler.RunRoutines();

  // 6. Tweens, then the navigation agents walk.
  tweens.Update(dt);
  if (timings) {
    double t0 = Seconds();
    navigation.Update(dt);
    timings->navigation += Seconds() - t0;
  } else {
    navigation.Update(dt);
  }

  // 7. Late steps.
  scene.ForEachLiveWith(FrameStep::Late, [](Component& c) {
    if (c.started() && c.isActiveAndEnabled()) c.LateUpdate();
  });

  // 8. Sequences waiting for the end of the frame.
  scheduler.RunEndOfFrame();

  // 9. Destruction queue, last.
  scene.QueueDueDestroys();
  scene.FlushDestroyed();
}

void World::Pause(bool p) {
  MakeCurrent();
  if (paused_ == p) return;
  paused_ = p;
  scene.ForEachLive([p](Component& c) { c.OnApplicationPause(p); });
}

void World::Quit() {
  MakeCurrent();
  if (quit_) return;
  quit_ = true;
  scene.ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace bistro
