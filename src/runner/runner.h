#pragma once
// Headless runs of a scene, and the `bistro` command line around them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace bistro {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // an expectation failed, or the game failed
inline constexpr int kExitBadInput = 2;  // options, scene, script or save file

struct RunOptions {
  std::string scenePath;      // empty: the embedded default scene
  std::string scriptPath;     // empty: no script
  double seconds = 10;        // extended to the script's last command when that is later
  uint64_t seed = 1;
  std::string savePath;       // empty: the store lives in memory
  std::string dumpPath;       // empty: no dump; "-": to `out`
  std::string analyticsPath;  // empty: reports are kept in memory only
};

// Loads, plays at a fixed 1/60 s frame, quits the application, dumps.
// Returns the exit code; problems go to `err` as one line each.
int Run(const RunOptions& options, std::ostream& out, std::ostream& err);

// `bistro ARGS...` (without the program name); returns the exit code.
int CommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bistro
