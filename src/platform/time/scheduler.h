#pragma once
// Timed sequences and delayed / repeating calls by name. Both are stepped by
// World::Frame; neither runs in parallel with anything else.
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/inplace_function.h"
#include "platform/time/routine.h"

namespace bistro {

class Component;
class Scene;

struct GameTime {
  float deltaTime = 0;
  float fixedDeltaTime = 0.02f;
  double time = 0;         // seconds since load
  long long frameCount = 0;
  bool inFixedStep = false;
  // Wall clock in milliseconds; a virtual clock in headless runs.
  long long wallClockStartMs = 1'767'225'600'000;  // 2026-01-01 00:00 UTC
  double pausedSeconds = 0;  // the wall clock runs on while the application is paused
  long long WallClockMs() const {
    return wallClockStartMs + static_cast<long long>((time + pausedSeconds) * 1000.0);
  }
};

class Scheduler {
 public:
  // `scene` is the one whose components own the sequences and calls.
  Scheduler(GameTime& t, Scene& scene) : time_(t), scene_(scene) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the sequence at once up to its first wait.
  RoutineHandle Start(Component& owner, Routine r);
  void Stop(RoutineHandle h);
  void StopAllOwnedBy(Component& owner);
  bool IsRunning(RoutineHandle h) const;
  std::size_t runningCount() const;

  // `name` must outlive the call (a literal): it identifies the call for cancelling.
  void Invoke(Component& owner, std::string_view name, float delay, InplaceFunction<void()> fn);
  void InvokeRepeating(Component& owner, std::string_view name, float delay, float period,
                       InplaceFunction<void()> fn);
  void CancelInvoke(Component& owner, std::string_view name);
  void CancelInvokes(Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;

  // Frame phases.
  void RunInvokes();
  void RunRoutines();
  void RunEndOfFrame();
  void Clear();

  // Used by the awaiters.
  const GameTime& time() const { return time_; }
  Handle StartChild(Routine::Handle_ parent, Routine child);
  bool Done(Handle h) const;

 private:
  struct Slot {
    Routine::Handle_ h;
    Handle owner;
    Handle parent;  // the sequence awaiting this one, if any
    uint32_t serial = 0;
    bool running = false;
    bool dead = false;
    long long resumedFrame = -1;
    // What the sequence waits for, copied out of its frame each time it
    // suspends, so the frame's checks read this list and not every
    // sequence's coroutine frame.
    WaitState wait;
  };
  struct Call {
    Handle owner;
    std::string_view name;
    double due = 0;
    float period = -1;  // < 0: once
    InplaceFunction<void()> fn;
    bool dead = false;
  };

  Handle Launch(Handle owner, Routine::Handle_ h);
  bool Ready(const Slot& s, bool endOfFrame) const;
  void Resume(uint32_t index);
  void Kill(uint32_t index);
  void Compact();

  GameTime& time_;
  Scene& scene_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Call> calls_;
  std::vector<Call> pendingCalls_;
  bool inCalls_ = false;
};

}  // namespace bistro
