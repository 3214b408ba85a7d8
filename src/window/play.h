#pragma once
// `bistro play`: the game in a window. The same simulation as the headless
// runner, frame by frame with the same fixed physics step; only the frame
// time comes from the clock.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "runner/runner.h"

namespace bistro {

struct PlayOptions {
  std::string scenePath;       // empty: the embedded default scene
  std::string savePath;        // empty: the player's save in the data folder
  std::string scriptPath;      // empty: no script
  uint64_t seed = 1;
  long long frames = 0;        // > 0: play this many frames at 1/60 s each, then quit
  std::string screenshotPath;  // with frames: a picture of the last frame
  int width = 1280;
  int height = 720;
  std::vector<StoreSetting> store;  // written into the store before the game starts
  bool stats = false;          // print the frame-time split at the end
  long long statsFrom = 60;    // the frames before this one are left out of the figures
  float zoom = 1;              // the camera's distance, as a multiple of its usual one
  bool debugPanel = false;     // open with the F1 panel, the walkable surface and the paths shown
};

// Where a play keeps its save when none is named: $XDG_DATA_HOME, or
// ~/.local/share, then bistro/save.db. Empty when neither is known.
std::string DefaultSavePath();

// Returns the exit code: 0 ok, 1 the window could not be opened or the game
// failed, 2 bad input (scene, script, save, screenshot path).
int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bistro
