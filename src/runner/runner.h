#pragma once
// Headless runs of a scene, and the `bistro` command line around them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"
#include "runner/script.h"

namespace bistro {

class World;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // an expectation failed, or the game failed
inline constexpr int kExitBadInput = 2;  // options, scene, script or save file

struct StoreSetting {
  std::string key;
  SettingsStore::Value value;
};

// The shortest and longest frame a run may step: from a thousand frames a
// second to ten, around the 1/60 s a phone plays at.
inline constexpr double kMinFrameTime = 0.001;
inline constexpr double kMaxFrameTime = 0.1;

struct RunOptions {
  std::string scenePath;      // empty: the embedded default scene
  std::string scriptPath;     // empty: no script
  double seconds = 10;        // extended to the script's last command when that is later
  uint64_t seed = 1;
  std::string savePath;       // empty: the store lives in memory
  std::string dumpPath;       // empty: no dump; "-": to `out`
  std::string analyticsPath;  // empty: reports are kept in memory only
  std::string svgPath;        // empty: no picture of the world at the end
  double frameTime = kDefaultFrameTime;
  std::vector<StoreSetting> store;  // written into the store before the game starts
};

// Loads, plays at a fixed frame time, quits the application, dumps.
// Returns the exit code; problems go to `err` as one line each.
int Run(const RunOptions& options, std::ostream& out, std::ostream& err);

// What every run of a scene starts with, headless or in a window: the script
// (none when `scriptPath` is empty), the random seed, and the scene (the
// embedded one when `scenePath` is empty). False, with the one-line reason
// written to `err`, when the script or the scene is bad.
bool LoadRunWorld(World& w, Script& script, const std::string& scriptPath, const std::string& scenePath,
                  uint64_t seed, std::ostream& err);

// The settings store a game keeps its progress in, headless or in a window:
// in memory when `savePath` is empty, else the SQLite save there, made when
// missing. A damaged save of this game is moved aside, said on `err`, and the
// game starts afresh; false, with the reason on `err`, when the file is
// something else or cannot be opened (it is left as it was).
bool OpenSave(World& w, const std::string& savePath, std::ostream& err);

// `bistro ARGS...` (without the program name); returns the exit code.
int CommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bistro
