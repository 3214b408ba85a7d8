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
  for (uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
}

uint32_t Tweens::Allocate() {
  if (free_.empty()) Grow();
  uint32_t slot = free_.back();
  free_.pop_back();
  // Free slots are already blank: Free and Clear reset them.
  At(slot).serial = NextSerial();
  return slot;
}

void Tweens::Free(uint32_t slot) {
  Record& r = At(slot);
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
  if (obj) {
    r.hasTarget = true;
    r.target = obj->handle();
  }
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

int Tweens::KillMatching(uint32_t slot, Handle target, bool complete) {
  Record& r = At(slot);
  if (r.state != State::Active) return 0;
  if (r.hasTarget && r.target == target) {
    if (complete) {
      CompleteNow(slot);
    } else {
      Drop(slot);
    }
    return 1;
  }
  int killed = 0;
  for (uint32_t c = r.first; c != kNone; c = At(c).next)
    killed += KillMatching(c, target, complete);
  return killed;
}

int Tweens::KillTweensOf(const GameObject& target, bool complete) {
  Busy busy(*this);
  const bool wasHolding = holdCalls_;
  const bool wasIterating = iterating_;
  holdCalls_ = true;
  iterating_ = true;
  int killed = 0;
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Handle h = order_[i];
    const Record* r = Live(h);
    if (r && r->parent == kNone) killed += KillMatching(h.slot, target.handle(), complete);
  }
  holdCalls_ = wasHolding;
  iterating_ = wasIterating;
  Flush();
  return killed;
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
  order_.clear();
  orderDirty_ = false;
  pending_.clear();
  dying_.clear();
  activeCount_ = 0;
}

}  // namespace bistro
