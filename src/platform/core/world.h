#pragma once
// The engine: one scene plus the facilities that drive it. World::Frame is the
// one place that shows the order of a frame.
#include <memory>

#include "platform/services/analytics.h"
#include "platform/services/log.h"
#include "platform/services/name_generator.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics.h"
#include "platform/services/random.h"
#include "platform/core/scene.h"
#include "platform/time/scheduler.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tweens.h"
#include "platform/present/haptics.h"

namespace bistro {

// Seconds spent in a frame's physics steps and navigation update, summed into
// while a frontend asks (World::timings), for its frame-time view.
struct FrameTimings {
  double physics = 0;
  double navigation = 0;
};

// Several worlds may run at once, each on a thread of its own. Components
// reach their world through their object (`gameObject().scene().world()`);
// the "current" world only serves the code that has no object at hand: handle
// look-ups, scene singletons and `world()`. It is kept per thread, never
// shared between threads.
class World {
 public:
  // A world becomes current on this thread on construction; the previous one
  // is restored when it goes away.
  World();
  // A world that never becomes current: the scratch world loading builds a
  // scene in to check it, while the world being loaded stays current.
  struct Unbound {};
  explicit World(Unbound);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world current on the calling thread.
  static World& Current();
  static bool HasCurrent();
  void MakeCurrent();

  // Creation steps of everything active; call once the scene is built.
  void Boot();
  // One frame of `dt` seconds.
  void Frame(float dt);
  void Pause(bool paused);
  // Application quit: components store what they keep at quit.
  void Quit();
  bool quitting() const { return quit_; }
  bool paused() const { return paused_; }

  GameTime time;
  Log log;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<AnalyticsSink> analytics;
  Random random{1};
  NameGenerator names;
  Haptics haptics;
  Scene scene;
  Scheduler scheduler{time, scene};
  Physics physics;
  Navigation navigation;
  Tweens tweens;
  // Null unless a frontend measures where frame time goes; then Frame adds
  // to it.
  FrameTimings* timings = nullptr;

 private:
  World* previous_ = nullptr;
  bool bound_ = true;
  bool inFrame_ = false;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quit_ = false;
};

inline World& world() { return World::Current(); }

}  // namespace bistro
