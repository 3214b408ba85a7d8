#pragma once
// A world played at a fixed frame, for tests that build their few objects by
// hand: load, create what the test needs, then start it.
#include <cmath>
#include <string>

#include "platform/core/world.h"

namespace bistro::testkit {

class WorldKit {
 public:
  explicit WorldKit(float frameTime = 1 / 60.0f) : frame(frameTime) {}
  WorldKit(const WorldKit&) = delete;
  WorldKit& operator=(const WorldKit&) = delete;

  float frame;  // the frame time Run and Frames play at
  World w;

  // Objects made from here on are the scene as it is loaded.
  void Load() { w.scene.BeginLoading(); }
  GameObject* Object(std::string name, GameObject* parent = nullptr) {
    return w.scene.CreateObject(std::move(name), parent);
  }
  // Boots the world and plays its first frame: every creation and
  // first-frame step has run.
  void Start() {
    w.Boot();
    w.Frame(frame);
  }
  void Run(float seconds) { Frames(std::lround(seconds / frame)); }
  void Frames(long n) {
    for (long i = 0; i < n; ++i) w.Frame(frame);
  }
};

}  // namespace bistro::testkit
