#pragma once
// The engine: one scene plus the facilities that drive it. World::Frame is the
// one place that shows the order of a frame.
#include <memory>

#include "platform/services/analytics.h"
#include "platform/services/log.h"
#include "platform/services/name_generator.h"
#include "platform/physics/physics.h"
#include "platform/services/random.h"
#include "platform/core/scene.h"
#include "platform/time/scheduler.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tweens.h"
#include "platform/present/haptics.h"

namespace bistro {

class World {
 public:
  // A world becomes current on construction; the previous one is restored
  // when it goes away.
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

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
  Scheduler scheduler{time};
  Physics physics;
  Tweens tweens;

 private:
  World* previous_ = nullptr;
  double fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quit_ = false;
};

inline World& world() { return World::Current(); }

}  // namespace bistro
