#pragma once
// The scene the game ships with, built into a world the way the runner does,
// so that benches measure whatever the designers have put in it; and a scene
// file of the source tree, for benches written against one room's layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/data/scene_file.h"
#include "platform/core/world.h"
#include "runner/embedded_scene.h"

namespace bistro::bench {

inline constexpr float kFrameTime = 1.0f / 60.0f;

// Loads and boots the embedded scene; null (and the bench skipped with the
// scene's problem) if it does not load.
inline std::unique_ptr<World> BootDefaultScene(benchmark::State& state) {
  auto w = std::make_unique<World>();
  SceneError error;
  if (!LoadScene(*w, EmbeddedSceneText(), kEmbeddedSceneName, error)) {
    state.SkipWithError(error.ToString().c_str());
    return nullptr;
  }
  w->Boot();
  return w;
}

// Loads and boots `scenes/NAME` of the source tree, as BootDefaultScene does.
inline std::unique_ptr<World> BootSceneFile(benchmark::State& state, const std::string& name) {
  auto w = std::make_unique<World>();
  SceneError error;
  if (!LoadSceneFile(*w, std::string(BISTRO_SOURCE_DIR) + "/scenes/" + name, error)) {
    state.SkipWithError(error.ToString().c_str());
    return nullptr;
  }
  w->Boot();
  return w;
}

}  // namespace bistro::bench
