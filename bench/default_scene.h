#pragma once
// The scene the game ships with, built into a world the way the runner does,
// so that benches measure whatever the designers have put in it.
#include <benchmark/benchmark.h>

#include <memory>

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

}  // namespace bistro::bench
