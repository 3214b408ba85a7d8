#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/tween/tween_record.h"

namespace bistro {

// ---------------------------------------------------------------- Tween

bool Tween::IsActive() const { return owner_ && owner_->IsActive(handle_); }

Tween Tween::SetEase(Ease e) const {
  if (owner_) owner_->SetEase(handle_, e);
  return *this;
}
Tween Tween::SetDelay(float seconds) const {
  if (owner_) owner_->SetDelay(handle_, seconds);
  return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) const {
  if (owner_) owner_->SetLoops(handle_, loops, type);
  return *this;
}
Tween Tween::SetRelative(bool relative) const {
  if (owner_) owner_->SetRelative(handle_, relative);
  return *this;
}
Tween Tween::OnComplete(InplaceFunction<void()> fn) const {
  if (owner_) owner_->OnComplete(handle_, std::move(fn));
  return *this;
}
Tween Tween::OnUpdate(InplaceFunction<void()> fn) const {
  if (owner_) owner_->OnUpdate(handle_, std::move(fn));
  return *this;
}
Tween Tween::Append(TweenHandle t) const {
  if (owner_) owner_->Append(handle_, t);
  return *this;
}
Tween Tween::Join(TweenHandle t) const {
  if (owner_) owner_->Join(handle_, t);
  return *this;
}
Tween Tween::Insert(float atTime, TweenHandle t) const {
  if (owner_) owner_->Insert(handle_, atTime, t);
  return *this;
}
Tween Tween::AppendInterval(float seconds) const {
  if (owner_) owner_->AppendInterval(handle_, seconds);
  return *this;
}
Tween Tween::AppendCallback(InplaceFunction<void()> fn) const {
  if (owner_) owner_->AppendCallback(handle_, std::move(fn));
  return *this;
}
Tween Tween::InsertCallback(float atTime, InplaceFunction<void()> fn) const {
  if (owner_) owner_->InsertCallback(handle_, atTime, std::move(fn));
  return *this;
}
void Tween::Kill(bool complete) const {
  if (owner_) owner_->Kill(handle_, complete);
}
void Tween::Complete() const {
  if (owner_) owner_->Complete(handle_);
}

// ---------------------------------------------------------------- Pool

Tweens::Tweens(uint64_t shakeSeed) : random_(shakeSeed) {}
Tweens::~Tweens() = default;

void Tweens::Grow() {
  auto base = static_cast<uint32_t>(capacity());
  chunks_.push_back(std::make_unique<Chunk>());
  // The lists never hold more than one entry per record outside a frame, so
  // growing them with the pool keeps steady play free of reallocation.
  std::size_t cap = capacity();
  free_.reserve(cap);
  dying_.reserve(cap);
  pending_.reserve(cap);
  order_.reserve(cap);
  matches_.reserve(cap);
  for (uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
}

uint32_t Tweens::Allocate() {
  if (free_.empty()) Grow();
  uint32_t slot = free_.back();
  free_.pop_back();
  // Free slots are already blank: Free and Clear reset them.
  Record& r = At(slot);
  r.serial = NextSerial();
  r.born = ++born_;
  return slot;
}

void Tweens::LinkTarget(uint32_t slot, Handle target) {
  Record& r = At(slot);
  r.hasTarget = true;
  r.target = target;
  if (target.slot >= byTarget_.size()) {
    std::size_t size = std::max<std::size_t>(byTarget_.size() * 2, 1024);
    while (size <= target.slot) size *= 2;
    byTarget_.resize(size, kNone);
  }
  uint32_t& head = byTarget_[target.slot];
  r.prevOfTarget = kNone;
  r.nextOfTarget = head;
  if (head != kNone) At(head).prevOfTarget = slot;
  head = slot;
}

void Tweens::UnlinkTarget(uint32_t slot) {
  Record& r = At(slot);
  if (r.prevOfTarget != kNone) {
    At(r.prevOfTarget).nextOfTarget = r.nextOfTarget;
  } else {
    byTarget_[r.target.slot] = r.nextOfTarget;
  }
  if (r.nextOfTarget != kNone) At(r.nextOfTarget).prevOfTarget = r.prevOfTarget;
  r.prevOfTarget = r.nextOfTarget = kNone;
}

void Tweens::Free(uint32_t slot) {
  Record& r = At(slot);
  if (r.hasTarget) UnlinkTarget(slot);
  for (uint32_t c = r.first; c != kNone;) {
    uint32_t next = At(c).next;
    Free(c);
    c = next;
  }
  r = Record{};
  free_.push_back(slot);
}

void Tweens::Collect() {
  for (Handle h : dying_)
    if (const Record* r = Live(h); r && r->pins == 0) Free(h.slot);
  dying_.clear();
}

Tween Tweens::Create(Kind kind, GameObject* obj, float duration) {
  // Entries of finished tweens linger until the next compaction; clear them
  // out before the list would have to grow.
  if (!iterating_ && order_.size() == order_.capacity()) CompactOrder();
  uint32_t slot = Allocate();
  Record& r = At(slot);
  r.kind = kind;
  r.duration = duration > 0 ? duration : 0.0f;
  if (obj) LinkTarget(slot, obj->handle());
  order_.push_back(HandleOf(slot));
  ++activeCount_;
  return Tween(this, TweenHandle{HandleOf(slot)});
}

// ---------------------------------------------------------------- Options

void Tweens::SetEase(TweenHandle h, Ease e) {
  if (Record* r = Live(h.handle); r && r->state == State::Active) r->ease = e;
}

void Tweens::SetDelay(TweenHandle h, float seconds) {
  Record* r = Live(h.handle);
  if (r && r->state == State::Active && !r->advanced && r->parent == kNone)
    r->delay = seconds > 0 ? seconds : 0.0f;
}

void Tweens::SetLoops(TweenHandle h, int loops, LoopType type) {
  Record* r = Live(h.handle);
  if (r && r->state == State::Active && !r->advanced && r->parent == kNone) {
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
}

void Tweens::SetRelative(TweenHandle h, bool relative) {
  if (Record* r = Live(h.handle); r && r->state == State::Active && !r->started)
    r->relative = relative;
}

void Tweens::OnComplete(TweenHandle h, InplaceFunction<void()> fn) {
  if (Record* r = Live(h.handle); r && r->state == State::Active) r->onComplete = std::move(fn);
}

void Tweens::OnUpdate(TweenHandle h, InplaceFunction<void()> fn) {
  if (Record* r = Live(h.handle); r && r->state == State::Active) r->onUpdate = std::move(fn);
}

// ---------------------------------------------------------------- Endings

void Tweens::MarkTree(uint32_t slot, State state) {
  Record& r = At(slot);
  // A child already killed stays killed, so its pending call stays cancelled.
  if (r.state == State::Active || state == State::Killed) r.state = state;
  for (uint32_t c = r.first; c != kNone; c = At(c).next) MarkTree(c, state);
}

// A finished top-level record is freed once its completion call is made.
void Tweens::Finish(uint32_t slot) {
  MarkTree(slot, State::Finished);
  --activeCount_;
  orderDirty_ = true;
  Queue(slot);
}

// Freeing at once where nothing runs inside the record keeps the pool no
// bigger than what is alive at any moment.
void Tweens::Drop(uint32_t slot) {
  Record& r = At(slot);
  if (r.state != State::Active) return;
  MarkTree(slot, State::Killed);
  if (r.parent == kNone) {
    --activeCount_;
    orderDirty_ = true;
    if (r.pins == 0) {
      Free(slot);
    } else {
      dying_.push_back(HandleOf(slot));
    }
  }
}

void Tweens::CompleteNow(uint32_t slot) {
  Pin pin(*this, slot);
  Record& r = At(slot);
  if (TargetLost(r)) {
    Drop(slot);
    return;
  }
  if (!r.Endless()) {
    Drive(slot, r.Span(), true);
  } else {
    // Endless: finish the loop under way.
    if (!r.started) Drive(slot, r.delay, true);
    if (r.state != State::Active) return;
    const double u = std::max(0.0, r.elapsed - r.delay);
    if (r.kind == Kind::Sequence) {
      Sweep(slot, r.Local(r.loop, u), r.LoopEnd(r.loop), true);
    } else {
      const double k = std::floor(u / r.duration);
      if (!Apply(r, Target(r), k, r.OddLoop(k) ? 0.0f : 1.0f)) {
        Drop(slot);
        return;
      }
    }
    if (r.state != State::Active) return;
    r.done = true;
    if (r.parent == kNone) {
      Finish(slot);
    } else {
      Queue(slot);
    }
  }
  // A child completed on its own stays on its end until the sequence goes.
  if (r.parent != kNone && r.state == State::Active) MarkTree(slot, State::Finished);
}

void Tweens::Kill(TweenHandle h, bool complete) {
  Busy busy(*this);
  Record* r = Live(h.handle);
  if (!r || r->state != State::Active) return;
  const bool wasHolding = holdCalls_;
  holdCalls_ = true;
  if (complete) {
    CompleteNow(h.handle.slot);
  } else {
    Drop(h.handle.slot);
  }
  holdCalls_ = wasHolding;
  Flush();
}

// Whether record a comes before record b in a walk of the top-level records
// in creation order, each sequence's children in placement order.
bool Tweens::RunsBefore(uint32_t a, uint32_t b) const {
  const uint32_t ra = Root(a), rb = Root(b);
  if (ra != rb) return At(ra).born < At(rb).born;
  auto depth = [this](uint32_t s) {
    int d = 0;
    for (; At(s).parent != kNone; s = At(s).parent) ++d;
    return d;
  };
  int da = depth(a), db = depth(b);
  // Neither is inside the other: only sequences hold records, and no
  // sequence is aimed at an object.
  for (; da > db; --da) a = At(a).parent;
  for (; db > da; --db) b = At(b).parent;
  while (At(a).parent != At(b).parent) {
    a = At(a).parent;
    b = At(b).parent;
  }
  for (uint32_t c = At(a).next; c != kNone; c = At(c).next)
    if (c == b) return true;
  return false;
}

int Tweens::KillTweensOf(const GameObject& target, bool complete) {
  const Handle aim = target.handle();
  if (aim.slot >= byTarget_.size() || byTarget_[aim.slot] == kNone) return 0;
  Busy busy(*this);
  const bool wasHolding = holdCalls_;
  holdCalls_ = true;
  // Found first and then ended one by one in the order a walk of every
  // tween would meet them, so completions go out in that order.
  const std::size_t base = matches_.size();
  for (uint32_t s = byTarget_[aim.slot]; s != kNone; s = At(s).nextOfTarget) {
    const Record& r = At(s);
    if (r.target == aim && r.state == State::Active && At(Root(s)).state == State::Active)
      matches_.push_back(HandleOf(s));
  }
  for (std::size_t i = base + 1; i < matches_.size(); ++i)
    for (std::size_t j = i; j > base && RunsBefore(matches_[j].slot, matches_[j - 1].slot); --j)
      std::swap(matches_[j], matches_[j - 1]);
  int killed = 0;
  for (std::size_t i = base; i < matches_.size(); ++i) {
    const Record* r = Live(matches_[i]);
    // Something completed before may have ended it, or the sequence around it.
    if (!r || r->state != State::Active || At(Root(matches_[i].slot)).state != State::Active)
      continue;
    if (complete) {
      CompleteNow(matches_[i].slot);
    } else {
      Drop(matches_[i].slot);
    }
    ++killed;
  }
  matches_.resize(base);
  holdCalls_ = wasHolding;
  Flush();
  return killed;
}

bool Tweens::IsTweening(const GameObject& target) const {
  const Handle aim = target.handle();
  if (aim.slot >= byTarget_.size()) return false;
  for (uint32_t s = byTarget_[aim.slot]; s != kNone; s = At(s).nextOfTarget) {
    const Record& r = At(s);
    if (r.target == aim && r.state == State::Active && At(Root(s)).state == State::Active) return true;
  }
  return false;
}

bool Tweens::IsActive(TweenHandle h) const {
  const Record* r = Live(h.handle);
  return r && r->state == State::Active;
}

// Only ever runs with no tween being driven, so records can be freed here.
void Tweens::Flush() {
  if (holdCalls_ || flushing_) return;
  flushing_ = true;
  // Calls may queue more; they go out in this same pass.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Handle h = pending_[i];
    Record* r = Live(h);
    if (!r) continue;
    if (r->state != State::Killed && r->onComplete) {
      Pin pin(*this, h.slot);
      r->onComplete();
    }
    if (r->parent == kNone && r->state == State::Finished) {
      if (r->pins == 0) {
        Free(h.slot);
      } else {
        dying_.push_back(h);
      }
    }
  }
  pending_.clear();
  flushing_ = false;
}

void Tweens::Clear() {
  if (depth_ > 0) {
    // Called from inside a callback: stop everything now, free on the way out.
    for (Handle h : order_) {
      const Record* r = Live(h);
      if (r && r->parent == kNone) Drop(h.slot);
    }
    // Finished ones still waiting for their completion call lose it too.
    for (Handle h : pending_) {
      Record* r = Live(h);
      if (!r || r->parent != kNone || r->state != State::Finished) continue;
      MarkTree(h.slot, State::Killed);
      if (r->pins == 0) {
        Free(h.slot);
      } else {
        dying_.push_back(h);
      }
    }
    return;
  }
  for (auto& chunk : chunks_)
    for (Record& r : chunk->records) r = Record{};
  free_.clear();
  for (auto i = static_cast<uint32_t>(capacity()); i-- > 0;) free_.push_back(i);
  std::fill(byTarget_.begin(), byTarget_.end(), kNone);
  order_.clear();
  orderDirty_ = false;
  pending_.clear();
  dying_.clear();
  activeCount_ = 0;
}

}  // namespace bistro
