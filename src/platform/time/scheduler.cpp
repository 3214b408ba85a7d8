/*
 * Runs coroutine sequences and named calls for one scene, and recycles the memory of coroutine
 * frames. An awaiter writes what it waits for into the promise, Resume copies that into the slot,
 * and the frame phases test the copy with Ready before resuming. A handle pairs a slot index with
 * a serial, so Done can tell a finished sequence from a later one in the same slot. A resumed
 * sequence may start or stop others, so slots are looked up again by index afterwards and a
 * running one is only marked dead until it suspends.
 */
#include "platform/time/scheduler.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/core/scene.h"

namespace bistro {

// ------------------------------------------------------------- frame arena

namespace frame_arena {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB frames are recycled
// The link lives in the freed block's own first bytes, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};
struct FreeLists {
  std::array<FreeBlock*, kClasses> heads{};
  FreeLists() = default;
  FreeLists(const FreeLists&) = delete;
  FreeLists& operator=(const FreeLists&) = delete;
  // The blocks go back to the heap when their thread ends.
  ~FreeLists() {
    for (FreeBlock*& head : heads)
      while (head) {
        FreeBlock* b = head;
        head = b->next;
        ::operator delete(b);
      }
  }
};
thread_local FreeLists t_lists;
// Rounds up: 1 to 64 bytes give class 1, 65 give class 2, and 4032 give 63, the last class with a
// list.
std::size_t ClassOf(std::size_t n) { return (n + kGranule - 1) / kGranule; }
}  // namespace

void* Allocate(std::size_t n) {
  std::size_t k = ClassOf(n);
  if (k >= kClasses) return ::operator new(n);
  FreeBlock*& head = t_lists.heads[k];
  if (head) {
    FreeBlock* b = head;
    head = b->next;
    return b;
  }
  // Allocates the whole class size rather than n, so the block fits any later request of the same
  // class.
  return ::operator new(k * kGranule);
}

// The size must be the one given to Allocate, because the class is worked out from it again and
// nothing is stored in the block.
void Release(void* p, std::size_t n) {
  std::size_t k = ClassOf(n);
  if (k >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = t_lists.heads[k];
  t_lists.heads[k] = b;
}
}  // namespace frame_arena

// ---------------------------------------------------------------- awaiters

// A sequence only ever runs from its scheduler, which set itself in the
// promise when it launched the sequence.

void SecondsAwaiter::await_suspend(Routine::Handle_ h) const {
  // The deadline is absolute: waiting 0.5 at time 10 stores 10.5, and Ready compares with >=.
  h.promise().wait = {WaitState::Kind::Seconds, h.promise().scheduler->time().time + seconds, 0, nullptr, {}};
}
void NextFrameAwaiter::await_suspend(Routine::Handle_ h) const {
  // Stores the current frame; Ready wants a strictly greater one, so the wait cannot end in the
  // frame it began.
  h.promise().wait = {WaitState::Kind::NextFrame, 0, h.promise().scheduler->time().frameCount, nullptr, {}};
}
void EndOfFrameAwaiter::await_suspend(Routine::Handle_ h) const {
  h.promise().wait = {WaitState::Kind::EndOfFrame, 0, h.promise().scheduler->time().frameCount, nullptr, {}};
}

// The child runs up to its first wait inside this call. Returning false resumes the parent without
// suspending it; otherwise the child's handle becomes what the parent waits for.
bool Routine::await_suspend(Handle_ parent) {
  Scheduler* scheduler = parent.promise().scheduler;
  Handle child = scheduler->StartChild(parent, std::move(*this));
  if (scheduler->Done(child)) return false;  // finished at once: carry on
  parent.promise().wait = {WaitState::Kind::Child, 0, 0, nullptr, child};
  return true;
}

// --------------------------------------------------------------- scheduler

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (auto& s : slots_)
    if (s.h) s.h.destroy();
  slots_.clear();
  free_.clear();
  calls_.clear();
  pendingCalls_.clear();
}

// The promise must know its slot and scheduler before the first resume, since the awaiters read
// both. A reused slot was reset by Kill, so its parent is empty until StartChild sets it.
Handle Scheduler::Launch(Handle owner, Routine::Handle_ h) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.h = h;
  s.owner = owner;
  s.serial = NextSerial();
  s.running = false;
  s.dead = false;
  s.resumedFrame = -1;
  h.promise().self = {index, s.serial};
  h.promise().scheduler = this;
  if (Component* c = scene_.ResolveComponent(owner)) ++c->routines_;
  return {index, s.serial};
}

// Takes ownership of the frame. The returned handle may already count as done if the sequence
// ended without waiting.
RoutineHandle Scheduler::Start(Component& owner, Routine r) {
  Routine::Handle_ h = r.Release();
  if (!h) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    h.destroy();  // an inactive object runs no sequences
    return {};
  }
  Handle id = Launch(owner.handle(), h);
  Resume(id.slot);
  return id;
}

// The child inherits the parent's owner, so StopAllOwnedBy reaches it as well.
Handle Scheduler::StartChild(Routine::Handle_ parent, Routine child) {
  Routine::Handle_ h = child.Release();
  if (!h) return {};
  Handle parentId = parent.promise().self;
  Handle owner = parentId.slot < slots_.size() ? slots_[parentId.slot].owner : Handle{};
  Handle id = Launch(owner, h);
  slots_[id.slot].parent = parentId;
  Resume(id.slot);
  return id;
}

bool Scheduler::Done(Handle h) const {
  if (!h || h.slot >= slots_.size()) return true;
  const Slot& s = slots_[h.slot];
  return s.serial != h.serial || s.dead || !s.h;
}

bool Scheduler::IsRunning(RoutineHandle h) const { return !Done(h); }

// Suspended sequences count too; one that was stopped while running does not.
std::size_t Scheduler::runningCount() const {
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(),
                                                [](const Slot& s) { return s.h && !s.dead; }));
}

void Scheduler::Resume(uint32_t index) {
  Routine::Handle_ h = slots_[index].h;
  slots_[index].running = true;
  slots_[index].resumedFrame = time_.frameCount;
  // Clears the old wait, whose condition pointer leads into an awaiter that goes away once the
  // sequence moves on.
  h.promise().wait = {};
  h.resume();
  // The slot vector may have grown while the sequence ran.
  slots_[index].running = false;
  slots_[index].wait = h.promise().wait;
  // A sequence stopped during its own run was only marked dead by Kill, and is destroyed here now
  // that it has suspended.
  if (slots_[index].dead || h.done()) {
    const bool finished = h.done() && !slots_[index].dead;
    // Both handles are copied first because Kill resets the slot.
    const Handle self{index, slots_[index].serial};
    const Handle parent = slots_[index].parent;
    slots_[index].dead = true;
    Kill(index);
    // The sequence awaiting this one goes on at once, not a frame later or
    // sooner depending on where the two sit in the slot list.
    if (finished && !Done(parent)) {
      const Slot& p = slots_[parent.slot];
      const WaitState& w = p.h.promise().wait;
      // If the child ended inside StartChild, the parent is still running and await_suspend
      // carries it on instead. A parent whose child was stopped is not woken here; Ready finds the
      // child done at a later check.
      if (!p.running && w.kind == WaitState::Kind::Child && w.child == self) Resume(parent.slot);
    }
  }
}

// The slot is reset and freed before the frame is destroyed, because destructors of the frame's
// locals may call back into the scheduler and reuse the slot or grow the vector.
void Scheduler::Kill(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.h) return;
  s.dead = true;
  if (s.running) return;  // destroyed once it suspends
  Routine::Handle_ h = s.h;
  Handle owner = s.owner;
  s = Slot{};
  free_.push_back(index);
  if (Component* c = scene_.ResolveComponent(owner)) --c->routines_;
  h.destroy();
}

// Stops this sequence alone: a child it awaits runs on and finds no parent to wake.
void Scheduler::Stop(RoutineHandle id) {
  if (Done(id)) return;
  Kill(id.slot);
}

void Scheduler::StopAllOwnedBy(Component& owner) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].h && slots_[i].owner == owner.handle()) Kill(i);
  // Running sequences survive the loop above and will lower the count when they are finally
  // killed, so they are counted afresh.
  owner.routines_ = 0;
  for (const Slot& s : slots_)  // sequences still running stop when they suspend
    if (s.h && s.owner == owner.handle()) ++owner.routines_;
}

// A sequence waiting for the end of the frame resumes only in that phase, and that phase resumes
// nothing else. Until and While share a case because Test already allows for the wanted outcome.
bool Scheduler::Ready(const Slot& s, bool endOfFrame) const {
  const WaitState& w = s.wait;
  using K = WaitState::Kind;
  if (endOfFrame) return w.kind == K::EndOfFrame;
  switch (w.kind) {
    case K::None: return true;
    case K::Seconds: return time_.time >= w.until;
    case K::NextFrame: return time_.frameCount > w.frame;
    case K::EndOfFrame: return false;
    case K::Until:
    case K::While: return w.condition->Test();
    case K::Child: return Done(w.child);
  }
  return true;
}

void Scheduler::RunRoutines() {
  // The size is fixed up front, so slots appended during the pass are left for a later one; they
  // have already run to their first wait.
  std::size_t n = slots_.size();
  for (uint32_t i = 0; i < n; ++i) {
    Slot& s = slots_[i];
    // The resumedFrame test keeps a sequence started or woken earlier in this frame from being
    // stepped twice.
    if (!s.h || s.dead || s.running || s.resumedFrame == time_.frameCount) continue;
    if (Ready(s, false)) Resume(i);
  }
}

void Scheduler::RunEndOfFrame() {
  std::size_t n = slots_.size();
  for (uint32_t i = 0; i < n; ++i) {
    Slot& s = slots_[i];
    // There is no resumedFrame test here: a sequence resumed earlier in the frame may go on at its
    // end.
    if (!s.h || s.dead || s.running) continue;
    if (Ready(s, true)) Resume(i);
  }
}

// ----------------------------------------------------------- named calls

void Scheduler::Invoke(Component& owner, std::string_view name, float delay, InplaceFunction<void()> fn) {
  // Adding to calls_ while RunInvokes is inside one of its functions could move that function, so
  // new calls wait in the pending list.
  auto& list = inCalls_ ? pendingCalls_ : calls_;
  list.push_back({owner.handle(), name, time_.time + delay, -1.0f, std::move(fn), false});
}

void Scheduler::InvokeRepeating(Component& owner, std::string_view name, float delay, float period,
                                InplaceFunction<void()> fn) {
  auto& list = inCalls_ ? pendingCalls_ : calls_;
  list.push_back({owner.handle(), name, time_.time + delay, period, std::move(fn), false});
}

// Only marks the calls, in both lists, so cancelling from inside a firing call leaves the indices
// of RunInvokes intact.
void Scheduler::CancelInvoke(Component& owner, std::string_view name) {
  for (auto* list : {&calls_, &pendingCalls_})
    for (auto& c : *list)
      if (c.owner == owner.handle() && c.name == name) c.dead = true;
}

void Scheduler::CancelInvokes(Component& owner) {
  for (auto* list : {&calls_, &pendingCalls_})
    for (auto& c : *list)
      if (c.owner == owner.handle()) c.dead = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
  for (auto* list : {&calls_, &pendingCalls_})
    for (auto& c : *list)
      if (!c.dead && c.owner == owner.handle() && c.name == name) return true;
  return false;
}

// With period 0.5 and due 1.0, a pass at time 2.1 fires three times, for 1.0, 1.5 and 2.0, and
// leaves 2.5 due. The owner is looked up before each firing because an earlier call may have
// removed it.
void Scheduler::RunInvokes() {
  inCalls_ = true;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    // Calls fire in the order they were made; a repeating call catches up.
    while (!calls_[i].dead && calls_[i].due <= time_.time + 1e-9) {
      if (!scene_.ResolveComponent(calls_[i].owner)) {
        calls_[i].dead = true;
        break;
      }
      // The call is retired or moved on before it runs, so a cancel from within it holds. The 1e-4
      // minimum lets the loop end even with a period of zero.
      if (calls_[i].period < 0) calls_[i].dead = true;
      else calls_[i].due += std::max(calls_[i].period, 1e-4f);
      calls_[i].fn();
    }
  }
  inCalls_ = false;
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
  // Calls made during the pass join here, so even a zero delay waits for the next RunInvokes.
  for (auto& c : pendingCalls_)
    if (!c.dead) calls_.push_back(std::move(c));
  pendingCalls_.clear();
}

// ------------------------------------------------- component conveniences

RoutineHandle Component::StartCoroutine(Routine r) { return object_->scene().scheduler().Start(*this, std::move(r)); }
// Any handle is accepted; whether this component owns the sequence is not checked.
void Component::StopCoroutine(RoutineHandle h) { object_->scene().scheduler().Stop(h); }
void Component::StopAllCoroutines() { object_->scene().scheduler().StopAllOwnedBy(*this); }
void Component::Invoke(std::string_view name, float delay, InplaceFunction<void()> fn) {
  object_->scene().scheduler().Invoke(*this, name, delay, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float period, InplaceFunction<void()> fn) {
  object_->scene().scheduler().InvokeRepeating(*this, name, delay, period, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { object_->scene().scheduler().CancelInvoke(*this, name); }
void Component::CancelInvoke() { object_->scene().scheduler().CancelInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const {
  return object_->scene().scheduler().IsInvoking(*this, name);
}

}  // namespace bistro
