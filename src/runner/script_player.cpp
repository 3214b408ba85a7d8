/*
 * Steps through a script's commands in order, carrying out those due at the current moment through
 * ApplyCommand and StickWalk. Advance first resumes the command in `holding_`, if there is one,
 * and nothing after it runs until it ends. The delay it caused goes into `shift_`, which is added
 * to the written times of later lines until an `at` line settles it.
 */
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

// A walk under way, or a wait for an expectation: true while it goes on.
bool ScriptPlayer::Holding(World& w, ScriptMoment now, std::ostream& err) {
  const ScriptCommand& c = *holding_;
  std::string failure;
  if (c.op == ScriptOp::Walk) {
    const WalkStep step = walk_.Step(w, now.seconds, failure);
    if (step == WalkStep::Walking) return true;
    if (step == WalkStep::Failed) Report(c, failure, err);
  } else if (!ApplyCommand(c, w, failure)) {
    // The expectation is tried again at each call. With `until` 2 and a start at 5 s, it is
    // reported as failed once 7 s is reached.
    if (now.seconds - heldFrom_ < c.until - 1e-9) return true;
    Report(c, "not within " + Num(c.until) + " s: " + failure, err);
  }
  // Set, not added to, because the difference already includes earlier delays: a line written for
  // 3 s that ends at 5.5 s leaves 2.5.
  shift_ = now.seconds - c.time;
  held_ = holding_;
  heldUntil_ = now.seconds;
  holding_ = nullptr;
  return false;
}

void ScriptPlayer::Advance(World& w, ScriptMoment now, std::ostream& err) {
  for (;;) {
    if (holding_ && Holding(w, now, err)) return;
    if (next_ >= script_.commands.size()) return;
    const ScriptCommand& c = script_.commands[next_];
    // An `at` line may wait here over many frames; `settled_` sees to it that it is judged, and
    // reported, only once.
    if (c.at && settled_ != next_) {
      settled_ = next_;
      // Without a walk or a wait for something since the last `at`, the
      // lines before never run late.
      const double reached = c.follows + shift_;
      if (shift_ != 0 && Before(c.time, reached)) {
        std::string why = "its time had passed: the lines before it reached " + Num(reached) + " s";
        if (held_)
          why += std::string(", the ") + (held_->op == ScriptOp::Walk ? "walk" : "wait") + " of line " +
                 std::to_string(held_->line) + " ending at " + Num(heldUntil_) + " s";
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
      if (walk_.Begin(w, c.vector.x, c.vector.z, c.tolerance, now.seconds, failure)) holding_ = &c;
      else Report(c, failure, err);
      continue;
    }
    if (c.until >= 0) {
      // Back at the top of the loop, Holding tries it in this same call, so an expectation that
      // already holds delays nothing.
      holding_ = &c;
      heldFrom_ = now.seconds;
      continue;
    }
    if (!ApplyCommand(c, w, failure)) Report(c, failure, err);
    if (c.op == ScriptOp::Quit) quit_ = true;
  }
}

bool ScriptPlayer::Finished(ScriptMoment now) const {
  if (quit_) return true;
  return next_ >= script_.commands.size() && !holding_ && Reached(script_.endTime + shift_, now);
}

}  // namespace bistro
