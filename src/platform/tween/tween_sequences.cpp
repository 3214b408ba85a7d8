/*
 * Builds sequences by linking existing tweens, gaps and callbacks into a parent record's child
 * list, each with a start time on the parent's timeline. Every edit first checks that the sequence
 * is still open, then Place links the child and stretches the duration. A refused edit changes
 * nothing and still returns the sequence, so chains carry on. Building has to finish before the
 * first Drive, which sets `advanced`.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <utility>

#include "platform/tween/tween_record.h"

namespace bistro {

// ---------------------------------------------------------------- Sequences

Tween Tweens::Sequence() { return Create(Kind::Sequence, nullptr, 0.0f); }

Tweens::Record* Tweens::OpenSequence(TweenHandle seq) {
  Record* s = Live(seq.handle);
  return s && s->kind == Kind::Sequence && s->state == State::Active && !s->advanced ? s : nullptr;
}

bool Tweens::Adoptable(const Record& seq, TweenHandle t) const {
  const Record* c = Live(t.handle);
  if (!c || c->state != State::Active || c->parent != kNone || c->advanced) return false;
  // A sequence cannot end up inside itself.
  for (const Record* p = &seq; p; p = p->parent == kNone ? nullptr : &At(p->parent))
    if (p == c) return false;
  return true;
}

void Tweens::Place(uint32_t seq, uint32_t child, float at) {
  Record& s = At(seq);
  Record& c = At(child);
  if (c.loops < 0) c.loops = 1;  // an endless child would never let the sequence end
  c.parent = seq;
  c.start = at;
  // The child's entry in `order_` is now stale; this lets CompactOrder drop it.
  orderDirty_ = true;
  c.prev = s.last;
  c.next = kNone;
  if (s.last != kNone) {
    At(s.last).next = child;
  } else {
    s.first = child;
  }
  s.last = child;
  s.lastPlaced = at;
  // Span counts delay and loops: a child at 3 with delay 0.5 and two 1 s loops stretches the
  // sequence to 5.5.
  s.duration = std::max(s.duration, at + c.Span());
}

Tween Tweens::Append(TweenHandle seq, TweenHandle t) {
  if (Record* s = OpenSequence(seq); s && Adoptable(*s, t)) {
    Place(seq.handle.slot, t.handle.slot, s->duration);
    // `activeCount_` covers top-level records only, and the child has just stopped being one.
    --activeCount_;
  }
  return Tween(this, seq);
}

Tween Tweens::Join(TweenHandle seq, TweenHandle t) {
  if (Record* s = OpenSequence(seq); s && Adoptable(*s, t)) {
    Place(seq.handle.slot, t.handle.slot, s->lastPlaced);
    --activeCount_;
  }
  return Tween(this, seq);
}

Tween Tweens::Insert(TweenHandle seq, float atTime, TweenHandle t) {
  if (Record* s = OpenSequence(seq); s && Adoptable(*s, t)) {
    Place(seq.handle.slot, t.handle.slot, std::max(0.0f, atTime));
    --activeCount_;
  }
  return Tween(this, seq);
}

Tween Tweens::AppendInterval(TweenHandle seq, float seconds) {
  if (Record* s = OpenSequence(seq)) {
    // A Join after the gap starts where the gap starts: with 2 s placed and a 1 s gap, at 2, not
    // 3.
    s->lastPlaced = s->duration;
    s->duration += std::max(0.0f, seconds);
  }
  return Tween(this, seq);
}

Tween Tweens::AppendCallback(TweenHandle seq, InplaceFunction<void()> fn) {
  if (Record* s = OpenSequence(seq)) return InsertCallback(seq, s->duration, std::move(fn));
  return Tween(this, seq);
}

Tween Tweens::InsertCallback(TweenHandle seq, float atTime, InplaceFunction<void()> fn) {
  if (OpenSequence(seq)) {
    // Allocated directly, not through Create, so it never enters `order_` or `activeCount_` and
    // needs no decrement.
    uint32_t slot = Allocate();
    Record& c = At(slot);
    c.kind = Kind::Callback;
    c.onComplete = std::move(fn);
    Place(seq.handle.slot, slot, std::max(0.0f, atTime));
  }
  return Tween(this, seq);
}

}  // namespace bistro
