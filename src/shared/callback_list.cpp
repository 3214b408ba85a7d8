/*
 * Keeps subscriptions in a shared core that survives while callbacks run, even if they change the
 * list or destroy it. During a raise, removals only mark slots dead and additions wait in pending;
 * the outermost raise settles both at its end. Connections hold the core weakly and name their
 * slot by id.
 */
#include "shared/callback_list.h"

#include <algorithm>
#include <utility>

namespace bistro {

namespace callback_detail {

void Core::Remove(uint32_t id) {
  auto drop = [&](std::vector<Slot>& list) {
    for (auto& s : list)
      if (s.id == id && !s.dead) {
        s.dead = true;
        return true;
      }
    return false;
  };
  if (!drop(slots) && !drop(pending)) return;
  hasDead = true;
  // The callable of a running raise may be the one removed; it is destroyed
  // once the raise is over.
  if (depth == 0) Settle();
}

void Core::Settle() {
  if (hasDead) {
    auto dead = [](const Slot& s) { return s.dead; };
    slots.erase(std::remove_if(slots.begin(), slots.end(), dead), slots.end());
    pending.erase(std::remove_if(pending.begin(), pending.end(), dead), pending.end());
    hasDead = false;
  }
  // Appended last, so subscription order holds across a raise.
  for (auto& p : pending) slots.push_back(std::move(p));
  pending.clear();
}

}  // namespace callback_detail

CallbackConnection::CallbackConnection(CallbackConnection&& o) noexcept
    : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}

CallbackConnection& CallbackConnection::operator=(CallbackConnection&& o) noexcept {
  if (this != &o) {
    // The subscription held so far must end before its id is overwritten, or this connection could
    // no longer remove it.
    Disconnect();
    core_ = std::move(o.core_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void CallbackConnection::Disconnect() {
  // An empty connection or a vanished list fails to lock, so a repeated call does nothing.
  if (auto core = core_.lock()) core->Remove(id_);
  core_.reset();
  id_ = 0;
}

bool CallbackConnection::connected() const {
  auto core = core_.lock();
  if (!core) return false;
  auto live = [&](const std::vector<callback_detail::Core::Slot>& list) {
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.id == id_ && !s.dead; });
  };
  return live(core->slots) || live(core->pending);
}

CallbackConnection CallbackList::Add(Callback fn) {
  if (!core_) core_ = std::make_shared<callback_detail::Core>();
  uint32_t id = core_->nextId++;
  // Growing slots during a raise could move the callable that is running, so the newcomer waits.
  auto& list = core_->depth > 0 ? core_->pending : core_->slots;
  list.push_back({id, std::move(fn), false});
  return CallbackConnection(core_, id);
}

void CallbackList::Invoke() {
  if (!core_) return;
  // Held so that a callback destroying the list's owner does not pull the
  // slots away from under this loop.
  std::shared_ptr<callback_detail::Core> core = core_;
  ++core->depth;
  // Slots neither grow nor shrink while depth is above zero, so n and the reference s stay valid
  // through nested raises.
  std::size_t n = core->slots.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto& s = core->slots[i];
    if (!s.dead && s.fn) s.fn();
  }
  if (--core->depth == 0) core->Settle();
}

std::size_t CallbackList::count() const {
  if (!core_) return 0;
  auto live = [](const std::vector<callback_detail::Core::Slot>& list) {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const auto& s) { return !s.dead; }));
  };
  return live(core_->slots) + live(core_->pending);
}

}  // namespace bistro
