#include "platform/core/world.h"

namespace bistro {

namespace {
World* g_world = nullptr;
}

World::World() : store(std::make_unique<MemoryStore>()), analytics(std::make_unique<MemoryAnalytics>()) {
  previous_ = g_world;
  haptics.Bind(&time);
  MakeCurrent();
}

World::~World() {
  // Sequences and tweens go before the objects they point at.
  scheduler.Clear();
  tweens.Clear();
  physics.Clear();
  g_world = previous_;
  Scene::SetCurrent(previous_ ? &previous_->scene : nullptr);
  Scheduler::SetCurrent(previous_ ? &previous_->scheduler : nullptr);
}

World& World::Current() { return *g_world; }
bool World::HasCurrent() { return g_world != nullptr; }

void World::MakeCurrent() {
  g_world = this;
  Scene::SetCurrent(&scene);
  Scheduler::SetCurrent(&scheduler);
}

void World::Boot() {
  MakeCurrent();
  scene.FinishLoading();
  // Loading counts as a frame of its own: whatever its creation steps got rid
  // of (a scene singleton's duplicate) is gone before the first frame.
  scene.FlushDestroyed();
}

void World::Frame(float dt) {
  MakeCurrent();
  if (paused_) {
    // A paused application runs nothing; only the wall clock goes on.
    time.pausedSeconds += dt;
    return;
  }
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
    scene.ForEachLive([](Component& c) {
      if (c.started()) c.FixedUpdate();
    });
    physics.Step(time.fixedDeltaTime);
    time.inFixedStep = false;
    scene.RunPendingStarts();
  }

  // 3. Every-frame steps. Something switched on after this frame's
  // first-frame steps waits for its own before any every-frame step.
  scene.ForEachLive([](Component& c) {
    if (c.started() && c.isActiveAndEnabled()) c.Update();
  });

  // 4. Delayed and repeating calls by name.
  scheduler.RunInvokes();

  // 5. Timed sequences whose wait is over.
  scheduler.RunRoutines();

  // 6. Tweens.
  tweens.Update(dt);

  // 7. Late steps.
  scene.ForEachLive([](Component& c) {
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
