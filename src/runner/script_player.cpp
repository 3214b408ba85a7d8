#include "runner/script_player.h"

#include <ostream>
#include <string>

#include "platform/core/world.h"
#include "runner/script_text.h"

namespace bistro {

using script_text::Num;

bool ScriptPlayer::Reached(double seconds, ScriptMoment now) const {
  if (frameTime_ > 0) return FramesFor(seconds, frameTime_) <= now.frame;
  return seconds <= now.seconds + 1e-9;
}

// Whether `seconds` comes a frame (or, in real time, a moment) before `than`.
bool ScriptPlayer::Before(double seconds, double than) const {
  if (frameTime_ > 0) return FramesFor(seconds, frameTime_) < FramesFor(than, frameTime_);
  return seconds < than - 1e-9;
}

void ScriptPlayer::Report(const ScriptCommand& c, const std::string& failure, std::ostream& err) {
  err << script_.file << ":" << c.line << ": " << c.label << ": " << failure << "\n";
  failed_ = true;
}

void ScriptPlayer::Advance(World& w, ScriptMoment now, std::ostream& err) {
  for (;;) {
    if (walking_) {
      std::string failure;
      const WalkStep step = walk_.Step(w, now.seconds, failure);
      if (step == WalkStep::Walking) return;
      if (step == WalkStep::Failed) Report(*walking_, failure, err);
      shift_ = now.seconds - walking_->time;
      walked_ = walking_;
      walkedAt_ = now.seconds;
      walking_ = nullptr;
    }
    if (next_ >= script_.commands.size()) return;
    const ScriptCommand& c = script_.commands[next_];
    if (c.at && settled_ != next_) {
      settled_ = next_;
      // Without a walk since the last `at`, the lines before never run late.
      const double reached = c.follows + shift_;
      if (shift_ != 0 && Before(c.time, reached)) {
        std::string why = "its time had passed: the lines before it reached " + Num(reached) + " s";
        if (walked_) why += ", the walk of line " + std::to_string(walked_->line) + " ending at " + Num(walkedAt_) + " s";
        Report(c, why, err);
        shift_ = reached - c.time;
      } else {
        shift_ = 0;
      }
    }
    if (!Reached(c.time + shift_, now)) return;
    ++next_;
    std::string failure;
    if (c.op == ScriptOp::Walk) {
      if (walk_.Begin(w, c.vector.x, c.vector.z, c.tolerance, now.seconds, failure)) walking_ = &c;
      else Report(c, failure, err);
      continue;
    }
    if (!ApplyCommand(c, w, failure)) Report(c, failure, err);
    if (c.op == ScriptOp::Quit) quit_ = true;
  }
}

bool ScriptPlayer::Finished(ScriptMoment now) const {
  if (quit_) return true;
  return next_ >= script_.commands.size() && !walking_ && Reached(script_.endTime + shift_, now);
}

}  // namespace bistro
