#pragma once
// The tween store's own records and the accessors every one of its source
// files leans on. Only the tween sources include this; the rest of the game
// sees tweens.h alone.
//
// Re-entrancy. Game code runs from inside the store (completion and update
// calls, setters, sequence callbacks) and may create, kill, complete or clear
// tweens from there, including the one that is calling. What keeps that safe:
//
// Handles. A record is named by slot + serial. Free() blanks the record, so a
// stale handle stops matching at once (Live() is null), and a reused slot
// carries a new serial. Nothing holds a Record& across a call into game code
// without a pin.
//
// Pins. While any code runs inside a record tree (Drive, CompleteNow, a
// completion call made by Flush), its top-level record carries a pin (`pins`,
// always counted on the root, whatever child is being driven). A pinned
// record is never freed: killing or finishing it only marks the tree and puts
// the root on `dying_`. Collect() frees what is on `dying_` and unpinned when
// the outermost Busy scope ends (`depth_` back to 0), i.e. once no frame of
// the store is on the stack. An unpinned record killed from outside is freed
// at once, so the pool holds no more than what is alive.
//
// Held calls. While values are being driven (Update, Kill, KillTweensOf:
// `holdCalls_`), completion calls are not made: the record goes on `pending_`.
// Flush() makes them afterwards, in the order they were queued, with nothing
// being driven; calls queued by those calls go out in the same pass (it walks
// by index as the list grows), and `flushing_` keeps a call from starting a
// second pass of its own. A call queued for a record killed before its turn
// is dropped. A finished top-level record is freed right after its call, or
// put on `dying_` if something still pins it.
//
// Order and compaction. `order_` lists top-level records in creation order;
// Update drives the first n entries it found, so tweens created during the
// pass start moving on the next Update. Entries of records that finished, were
// killed or were adopted by a sequence stay where they are while anything
// walks the list (`iterating_`); they only set `orderDirty_`, and their stale
// handles are skipped. CompactOrder() drops them when nothing walks the list:
// at the start of Update, and in Create before the list would have to grow.
//
// Capacity. Grow() reserves every list to the pool's capacity, and outside a
// pass each list holds at most one entry per record, so steady play never
// reallocates them.
//
// Clear() from inside a call (`depth_` > 0) only kills: it marks everything
// and leaves the freeing to Collect() on the way out.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <variant>

#include "platform/tween/tweens.h"

namespace bistro {

enum class Tweens::Kind : uint8_t {
  Move,
  LocalMove,
  Jump,
  Rotate,
  LocalRotate,
  Scale,
  PunchPosition,
  PunchRotation,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
  Float,
  Colour,
  Callback,
  Sequence,
};
enum class Tweens::State : uint8_t { Active, Finished, Killed };
// What a rotation tween's target means: an Euler goal reached the short way,
// Euler angles blended as numbers, or a quaternion goal.
enum class Tweens::Aim : uint8_t { Euler, EulerPath, Quaternion };

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// How far a shake has drawn its jolts: the slice reached, the generator and
// heading after it, and the slice's two ends. A shake moving on carries on
// from here instead of drawing every jolt again each frame.
struct ShakeTrail {
  int slice = -1;
  Random rng{0};
  float angle = 0;
  Vec3 before, after;
};

struct Tweens::Record {
  struct FloatChannel {
    InplaceFunction<float()> get;
    InplaceFunction<void(float)> set;
  };
  struct ColourChannel {
    InplaceFunction<Color()> get;
    InplaceFunction<void(Color)> set;
  };

  uint32_t serial = 0;  // 0: free slot
  Kind kind = Kind::Callback;
  State state = State::Active;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  Aim aim = Aim::Euler;
  bool relative = false;
  bool hasTarget = false;
  bool advanced = false;  // driven at least once: its timing is settled
  bool started = false;   // start values captured
  bool done = false;      // sitting on its end, completion call sent
  bool entered = false;   // touched during the current pass of its sequence
  bool fadeOut = true;
  int pins = 0;   // top-level records: calls under way that use it
  int loops = 1;  // -1: endless
  int count = 0;  // jumps, or swings per second
  int loop = 0;   // sequences: the loop being played
  float delay = 0;
  float duration = 0;
  double elapsed = 0;  // own clock, delay included
  float height = 0;    // jump height
  float shape = 0;     // punch elasticity or shake randomness
  uint32_t seed = 0;
  Handle target;
  Vec3 from, to;
  InplaceFunction<void()> onUpdate;
  Vec3 amount;
  Quat qFrom, qTo;
  Color cFrom, cTo;
  // Place in the parent sequence, and a sequence's own children.
  uint32_t parent = kNone, prev = kNone, next = kNone;
  uint32_t first = kNone, last = kNone;
  // Neighbours among the records aimed at the same object slot.
  uint32_t prevOfTarget = kNone, nextOfTarget = kNone;
  uint64_t born = 0;     // creation rank: top-level records run in this order
  float start = 0;       // in the parent's timeline
  float lastPlaced = 0;  // where Join puts the next child
  InplaceFunction<void()> onComplete;
  std::variant<std::monostate, FloatChannel, ColourChannel> channel;
  ShakeTrail trail;

  bool Endless() const { return loops < 0 && duration > 0; }
  int LoopCount() const { return loops > 1 ? loops : 1; }
  // Length of the whole run, delay included; meaningless when endless.
  float Span() const { return delay + duration * static_cast<float>(LoopCount()); }
  double Total() const { return static_cast<double>(duration) * LoopCount(); }
  bool OddLoop(double k) const {
    return loopType == LoopType::Yoyo && (static_cast<long long>(k) & 1) != 0;
  }
  // A sequence's own position inside loop k, for time u past its delay.
  float Local(int k, double u) const {
    auto s = static_cast<float>(
        std::clamp(u - static_cast<double>(duration) * k, 0.0, static_cast<double>(duration)));
    return OddLoop(k) ? duration - s : s;
  }
  float LoopEnd(int k) const { return OddLoop(k) ? 0.0f : duration; }
  float LoopBegin(int k) const { return OddLoop(k) ? duration : 0.0f; }
  // Offset of a punch or shake from its start value.
  inline Vec3 Wobble(float p);  // defined with the wobble maths
};

struct Tweens::Chunk {
  Record records[kChunk];
};

// Used on every record touched in a frame, from every tween source file, so
// they stay inline wherever tweens are driven.
inline Tweens::Record& Tweens::At(uint32_t slot) {
  return chunks_[slot / kChunk]->records[slot % kChunk];
}
inline const Tweens::Record& Tweens::At(uint32_t slot) const {
  return chunks_[slot / kChunk]->records[slot % kChunk];
}

inline Tweens::Record* Tweens::Live(Handle h) {
  if (!h || h.slot >= capacity()) return nullptr;
  Record& r = At(h.slot);
  return r.serial == h.serial ? &r : nullptr;
}
inline const Tweens::Record* Tweens::Live(Handle h) const {
  if (!h || h.slot >= capacity()) return nullptr;
  const Record& r = At(h.slot);
  return r.serial == h.serial ? &r : nullptr;
}

inline Handle Tweens::HandleOf(uint32_t slot) const { return {slot, At(slot).serial}; }

inline uint32_t Tweens::Root(uint32_t slot) const {
  while (At(slot).parent != kNone) slot = At(slot).parent;
  return slot;
}

inline GameObject* Tweens::Target(const Record& r) const {
  if (!r.hasTarget) return nullptr;
  ObjRef ref;
  ref.handle = r.target;
  return ref.get();
}

inline bool Tweens::TargetLost(const Record& r) const { return r.hasTarget && !Target(r); }

inline void Tweens::Queue(uint32_t slot) { pending_.push_back(HandleOf(slot)); }

// Keeps a top-level record, and so everything inside it, from being freed
// while something is running in it.
class Tweens::Pin {
 public:
  Pin(Tweens& t, uint32_t slot) : t_(t), root_(t.Root(slot)) { ++t_.At(root_).pins; }
  ~Pin() { --t_.At(root_).pins; }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

 private:
  Tweens& t_;
  uint32_t root_;
};

// Frees the killed records that were pinned at the time, once the outermost
// call returns.
class Tweens::Busy {
 public:
  explicit Busy(Tweens& t) : t_(t) { ++t_.depth_; }
  ~Busy() {
    if (--t_.depth_ == 0) t_.Collect();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  Tweens& t_;
};

}  // namespace bistro
