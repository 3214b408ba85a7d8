#pragma once
// Events between components without arguments: dinner started, stack added,
// skill chosen and the like. Subscribers keep the CallbackConnection they get;
// dropping it unsubscribes, so a destroyed subscriber is never called.
//
//   CallbackConnection onAdded_ = stack->OnStackAdded.Add([this] { Refresh(); });
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/inplace_function.h"

namespace bistro {

namespace callback_detail {
// Shared between a callback list and its connections, so either may go first.
struct Core {
  struct Slot {
    uint32_t id = 0;
    InplaceFunction<void()> fn;
    bool dead = false;
  };
  std::vector<Slot> slots;
  std::vector<Slot> pending;  // added while a raise is running
  uint32_t nextId = 1;
  int depth = 0;              // nested raises in progress
  bool hasDead = false;
  void Remove(uint32_t id);
  void Settle();  // drops removed slots and takes in pending ones
};
}  // namespace callback_detail

class CallbackConnection {
 public:
  CallbackConnection() = default;
  CallbackConnection(CallbackConnection&& o) noexcept;
  CallbackConnection& operator=(CallbackConnection&& o) noexcept;
  CallbackConnection(const CallbackConnection&) = delete;
  CallbackConnection& operator=(const CallbackConnection&) = delete;
  ~CallbackConnection() { Disconnect(); }

  void Disconnect();
  // False once disconnected or once the list itself is gone.
  bool connected() const;

 private:
  friend class CallbackList;
  CallbackConnection(std::weak_ptr<callback_detail::Core> core, uint32_t id) : core_(std::move(core)), id_(id) {}
  std::weak_ptr<callback_detail::Core> core_;
  uint32_t id_ = 0;
};

class CallbackList {
 public:
  using Callback = InplaceFunction<void()>;

  CallbackList() = default;
  CallbackList(CallbackList&&) noexcept = default;
  CallbackList& operator=(CallbackList&&) noexcept = default;
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;

  [[nodiscard]] CallbackConnection Add(Callback fn);
  // Calls every subscriber in subscription order. A callback may add or remove
  // subscriptions, or raise the list again: one added during a raise is first
  // called by the next raise; one removed is not called any more.
  void Invoke();

  std::size_t count() const;  // live subscriptions
  bool empty() const { return count() == 0; }

 private:
  std::shared_ptr<callback_detail::Core> core_;
};

}  // namespace bistro
