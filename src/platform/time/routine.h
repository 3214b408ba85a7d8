#pragma once
// Timed sequences as C++20 coroutines. A sequence belongs to a component and
// stops when that component's object is deactivated or destroyed.
//
//   Routine Cook::Working() {
//     co_await Seconds(1.0f);
//     co_await Until([this] { return hasBox(); });
//     co_await NextFrame();
//   }
//   StartCoroutine(Working());
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

#include "platform/core/handle.h"

namespace bistro {

class Scheduler;

// Coroutine frames come from size-classed free lists, so a sequence started in
// steady play does not touch the heap once the lists are warm. The lists are
// kept per thread: worlds on other threads neither see nor race for them, and
// a frame freed on another thread than the one that made it simply joins that
// thread's lists.
namespace frame_arena {
void* Allocate(std::size_t n);
void Release(void* p, std::size_t n);
}  // namespace frame_arena

class Condition {
 public:
  virtual bool Test() = 0;

 protected:
  ~Condition() = default;
};

struct WaitState {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until, While, Child };
  Kind kind = Kind::None;
  double until = 0;
  long long frame = 0;
  Condition* condition = nullptr;
  Handle child;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    WaitState wait;
    Handle self;  // the scheduler slot running this frame
    Scheduler* scheduler = nullptr;  // the one running it, set when it is launched

    static void* operator new(std::size_t n) { return frame_arena::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { frame_arena::Release(p, n); }

    Routine get_return_object() { return Routine{Handle_::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle_ = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle_ h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle_ Release() { return std::exchange(h_, {}); }

  // Awaiting a sequence runs it as a child and resumes when it is done.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  bool await_suspend(Handle_ parent);
  void await_resume() const noexcept {}

 private:
  Handle_ h_;
};

using RoutineHandle = Handle;

struct SecondsAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle_ h) const;
  void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle_ h) const;
  void await_resume() const noexcept {}
};
struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle_ h) const;
  void await_resume() const noexcept {}
};

template <class F, bool WantTrue>
struct ConditionAwaiter final : Condition {
  F f;
  explicit ConditionAwaiter(F fn) : f(std::move(fn)) {}
  bool Test() override { return static_cast<bool>(f()) == WantTrue; }
  bool await_ready() { return Test(); }
  void await_suspend(Routine::Handle_ h) {
    h.promise().wait = WaitState{WantTrue ? WaitState::Kind::Until : WaitState::Kind::While, 0, 0, this, {}};
  }
  void await_resume() const noexcept {}
};

inline SecondsAwaiter Seconds(float s) { return {s}; }
inline NextFrameAwaiter NextFrame() { return {}; }
inline EndOfFrameAwaiter EndOfFrame() { return {}; }
// Resumes once the condition holds.
template <class F>
ConditionAwaiter<F, true> Until(F f) { return ConditionAwaiter<F, true>(std::move(f)); }
// Resumes once the condition no longer holds.
template <class F>
ConditionAwaiter<F, false> While(F f) { return ConditionAwaiter<F, false>(std::move(f)); }

}  // namespace bistro
