#pragma once
// Events between components without arguments: dinner started, stack added,
// skill chosen and the like. Subscribers keep the EventConnection they get;
// dropping it unsubscribes, so a destroyed subscriber is never called.
//
//   EventConnection onAdded_ = stack->OnStackAdded.Add([this] { Refresh(); });
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/inplace_function.h"

namespace bistro {

namespace event_detail {
// Shared between an event and its connections, so either may go first.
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
}  // namespace event_detail

class EventConnection {
 public:
  EventConnection() = default;
  EventConnection(EventConnection&& o) noexcept;
  EventConnection& operator=(EventConnection&& o) noexcept;
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;
  ~EventConnection() { Disconnect(); }

  void Disconnect();
  // False once disconnected or once the event itself is gone.
  bool connected() const;

 private:
  friend class EventList;
  EventConnection(std::weak_ptr<event_detail::Core> core, uint32_t id) : core_(std::move(core)), id_(id) {}
  std::weak_ptr<event_detail::Core> core_;
  uint32_t id_ = 0;
};

class EventList {
 public:
  using Callback = InplaceFunction<void()>;

  EventList() = default;
  EventList(EventList&&) noexcept = default;
  EventList& operator=(EventList&&) noexcept = default;
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  [[nodiscard]] EventConnection Add(Callback fn);
  // Calls every subscriber in subscription order. A callback may add or remove
  // subscriptions, or raise the event again: one added during a raise is first
  // called by the next raise; one removed is not called any more.
  void Invoke();

  std::size_t count() const;  // live subscriptions
  bool empty() const { return count() == 0; }

 private:
  std::shared_ptr<event_detail::Core> core_;
};

}  // namespace bistro
