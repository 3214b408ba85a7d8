#pragma once
// Plays a script on a world, frame by frame: each command once its time is
// reached, and a walk, or a wait for an expectation, for as many frames as it
// takes. Times are written as if those took no time; each moves the clock of
// the lines that follow it to the moment it ended, until a line with `at`
// sets the clock again. An `at` whose time had passed by the time the lines
// before it were done is a failure, and runs once they are.
#include <cstddef>
#include <iosfwd>

#include "runner/script.h"
#include "runner/script_walk.h"

namespace bistro {

class World;

// Where a run stands: frames played and the script seconds they make.
struct ScriptMoment {
  long long frame = 0;
  double seconds = 0;
};

class ScriptPlayer {
 public:
  // At a fixed `frameTime`, a time is reached at the first frame boundary at
  // or after it, as FramesFor counts; with 0, frames are of any length and
  // a time is reached once the seconds are.
  ScriptPlayer(const Script& script, double frameTime) : script_(script), frameTime_(frameTime) {}

  // Carries out what is due at `now`, before the next frame is played.
  // Failures are written to `err` as "FILE:LINE: COMMAND: why".
  void Advance(World& w, ScriptMoment now, std::ostream& err);

  bool quit() const { return quit_; }
  bool failed() const { return failed_; }
  // Every command has run, no walk or wait for an expectation is under way
  // and the script's last wait is over (or it quit).
  bool Finished(ScriptMoment now) const;

 private:
  bool Reached(double seconds, ScriptMoment now) const;
  bool Before(double seconds, double than) const;
  void Report(const ScriptCommand& c, const std::string& failure, std::ostream& err);
  bool Holding(World& w, ScriptMoment now, std::ostream& err);

  const Script& script_;
  double frameTime_;
  std::size_t next_ = 0;
  // Seconds the lines since the last `at` run later than written, by the
  // walks and waits for expectations among them.
  double shift_ = 0;
  // The `at` line whose time was last settled against the lines before it.
  std::size_t settled_ = static_cast<std::size_t>(-1);
  // The walk or wait under way, and when it began.
  const ScriptCommand* holding_ = nullptr;
  double heldFrom_ = 0;
  StickWalk walk_;
  // The last one that ended, and when.
  const ScriptCommand* held_ = nullptr;
  double heldUntil_ = 0;
  bool quit_ = false;
  bool failed_ = false;
};

}  // namespace bistro
