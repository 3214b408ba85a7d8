/*
 * Moves pooled records through time and writes their eased values to objects or setters. The
 * creators fill a record, Update hands each running top-level one its new time through Drive,
 * which reads start values once with Begin, writes with Apply, or passes a sequence on to
 * MoveSequence and Sweep, which drive the children. Completion calls are held while values move
 * and go out afterwards from Flush, so a callback never runs halfway through a step. Setters,
 * getters and update calls do run during a step, so records in use are pinned and freed later by
 * Collect.
 */
#include "platform/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace bistro {

// Begin and Apply both switch on this, and a kind they do not list falls through to a default that
// does nothing, so a new kind needs a case in each. The Punch and Shake kinds also go through
// Record::Wobble, which tells them apart by kind.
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
// A record leaves Active once and never returns to it until its slot is reused. Finished still
// lets a waiting completion call go out; Killed cancels it.
enum class Tweens::State : uint8_t { Active, Finished, Killed };
// What a rotation tween's target means: an Euler goal reached the short way,
// Euler angles blended as numbers, or a quaternion goal.
enum class Tweens::Aim : uint8_t { Euler, EulerPath, Quaternion };

namespace {

// Marks "no record" in the parent, sibling and child links. Zero cannot serve, since slot 0 is a
// real record.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// An endless sequence far shorter than a frame would otherwise replay every
// loop it skipped over; past this many it jumps ahead instead.
constexpr int kMaxWrapsPerStep = 64;

Vec3 ClampMagnitude(Vec3 v, float max) {
  float l = Length(v);
  return l > max && l > 0 ? v * (max / l) : v;
}

// Slices of a punch or shake: at least two, `vibrato` per second.
int Swings(int vibrato, float duration) {
  // The last slice of a wobble is spent returning to the start, so with fewer than two there would
  // be no kick at all. At 10 per second, 0.5 s gives 5 slices, while 0.1 s gives 1 and is raised
  // to 2.
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// Which slice `p` falls in and how far through it. Fading wobbles give slice
// i a share of time in proportion to i + 1: a quick first kick, lazier swings
// as they die down.
void Locate(int n, bool growing, float p, int& slice, float& f) {
  if (!growing) {
    // At p = 1 the product equals n, one past the last slice, so the index is held at n - 1 and
    // the fraction comes out as 1.
    float x = p * static_cast<float>(n);
    slice = std::min(n - 1, static_cast<int>(x));
    f = std::clamp(x - static_cast<float>(slice), 0.0f, 1.0f);
    return;
  }
  // The slice weights 1 to n add up to n(n+1)/2, and p is scaled to that total. For n = 4 and p =
  // 0.5 the target is 5; slices 0 and 1 use up 3, so it falls in slice 2 at (5 - 3) / 3, about
  // 0.67.
  float target = p * static_cast<float>(n) * static_cast<float>(n + 1) * 0.5f;
  float passed = 0;
  // Stopping at n - 1 without testing it gives the last slice whatever rounding leaves over, and
  // the clamp below keeps that within 1.
  for (slice = 0; slice < n - 1; ++slice) {
    auto w = static_cast<float>(slice + 1);
    if (target <= passed + w) break;
    passed += w;
  }
  f = std::clamp((target - passed) / static_cast<float>(slice + 1), 0.0f, 1.0f);
}

// Where a punch is at the end of slice i: the full kick, then swings back and
// forth that shrink evenly, and finally the start value again.
Vec3 PunchPoint(Vec3 punch, int n, float elasticity, int i) {
  // Index -1 stands for the moment before the first kick, so both ends of the punch are a zero
  // offset. With length 1, n = 5 and elasticity 0.5 the points are 1, -0.4, 0.6, -0.2 and 0: odd
  // points swing past the start and are the ones elasticity shortens.
  if (i < 0 || i >= n - 1) return {};
  if (i == 0) return punch;
  float strength = Length(punch) * (1.0f - static_cast<float>(i) / static_cast<float>(n));
  if (i % 2 != 0) return -ClampMagnitude(punch, strength * elasticity);
  return ClampMagnitude(punch, strength);
}

// Repeats a rotation k times by scaling its angle about a fixed axis: a 90 degree turn with k = 2
// gives 180. Incremental loops use it to add up the turns of earlier loops.
Quat Power(Quat q, float k) {
  q = q.Normalized();
  // q and -q are the same rotation; taking the one with w >= 0 keeps the angle at 180 degrees or
  // less, so the shorter way is what gets repeated.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  // A rotation this small has no usable axis, and dividing by s below would blow up.
  if (s < 1e-6f) return Quat::Identity();
  float degrees = 2.0f * std::acos(std::min(q.w, 1.0f)) * kRad2Deg;
  return Quat::AngleAxis(degrees * k, Vec3{q.x / s, q.y / s, q.z / s});
}

Vec3 PunchOffset(Vec3 punch, float duration, int vibrato, float elasticity, Ease ease, float p) {
  int n = Swings(vibrato, duration);
  int slice = 0;
  float f = 0;
  Locate(n, true, p, slice, f);
  // A slice runs from the previous slice's end point to its own, so neighbouring slices meet
  // without a jump, and the ease restarts in each one.
  return Lerp(PunchPoint(punch, n, elasticity, slice - 1), PunchPoint(punch, n, elasticity, slice),
              Evaluate(ease, f));
}

// Each jolt heads roughly opposite the last, strays by up to `randomness`
// degrees, and is scaled per axis by the strength. The points come from the
// tween's own seed, so any moment of a shake can be recomputed exactly.
Vec3 ShakeOffset(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                 uint32_t seed, Ease ease, float p) {
  int n = Swings(vibrato, duration);
  int slice = 0;
  float f = 0;
  Locate(n, fadeOut, p, slice, f);
  // The generator is rebuilt from the seed on each call and the jolts are replayed from the first
  // up to the current slice. Equal inputs therefore give equal offsets, which lets a sequence run
  // a shake backwards or repeat it. The cost grows with the slice reached.
  Random rng(seed);
  float angle = rng.Range(0.0f, 360.0f);
  Vec3 before, after;
  for (int i = 0; i <= slice; ++i) {
    // Both numbers are drawn for each jolt, even the first, which ignores them. Adding, dropping
    // or reordering a draw changes the later jolts for a given seed.
    float turn = rng.Range(-randomness, randomness);
    float tilt = rng.Range(-randomness, randomness);
    before = after;
    // The final jolt lands on a zero offset whether or not the shake fades, so the object ends
    // where it began.
    if (i == n - 1) {
      after = {};
      break;
    }
    // With an angle of 40 and a turn of 30 the next jolt heads to -110, which is 150 degrees away
    // from the last instead of straight back.
    if (i > 0) angle += turn - 180.0f;
    Vec3 dir{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0};
    // The directions are built in the XY plane, and this turn about the up axis is what gives
    // later jolts a z part.
    if (i > 0) dir = Quat::AngleAxis(tilt, Vec3::Up()) * dir;
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    after = bistro::Scale(dir, strength) * fade;
  }
  return Lerp(before, after, Evaluate(ease, f));
}

}  // namespace

// One layout serves all kinds, so a freed slot can be reused for whatever comes next; fields a
// kind does not need keep their defaults. Free and Clear blank a slot by assigning a new Record,
// so the defaults below must describe an unused one.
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
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  Aim aim = Aim::Euler;
  bool relative = false;
  bool hasTarget = false;
  // This and `started` differ during a delay: `advanced` is set by the first Drive, `started` once
  // the delay has passed. SetDelay and SetLoops are refused after the first, SetRelative after the
  // second.
  bool advanced = false;  // driven at least once: its timing is settled
  bool started = false;   // start values captured
  bool done = false;      // sitting on its end, completion call sent
  // Needed for children of zero length, whose clock reads 0 both before and after they are
  // reached, so time alone cannot show that they have been played.
  bool entered = false;   // touched during the current pass of its sequence
  bool fadeOut = true;
  int pins = 0;   // top-level records: calls under way that use it
  int loops = 1;  // -1: endless
  int count = 0;  // jumps, or swings per second
  int loop = 0;   // sequences: the loop being played
  float delay = 0;
  float duration = 0;
  // A double, because an endless tween keeps adding frame steps to this and a float would lose
  // small ones as it grows.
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
  float start = 0;       // in the parent's timeline
  float lastPlaced = 0;  // where Join puts the next child
  InplaceFunction<void()> onComplete;
  // Must hold the alternative that fits `kind`: Begin and Apply fetch it with std::get, which
  // throws on a mismatch. FloatTo and ColourTo set it.
  std::variant<std::monostate, FloatChannel, ColourChannel> channel;

  // An endless loop of zero length counts as finite, with one loop. Otherwise it would never end
  // and Drive would divide by its duration.
  bool Endless() const { return loops < 0 && duration > 0; }
  int LoopCount() const { return loops > 1 ? loops : 1; }
  // Length of the whole run, delay included; meaningless when endless.
  float Span() const { return delay + duration * static_cast<float>(LoopCount()); }
  double Total() const { return static_cast<double>(duration) * LoopCount(); }
  // Takes the loop number as a double because Drive works it out with floor, and goes through long
  // long so the parity holds beyond the range of int.
  bool OddLoop(double k) const {
    return loopType == LoopType::Yoyo && (static_cast<long long>(k) & 1) != 0;
  }
  // A sequence's own position inside loop k, for time u past its delay.
  float Local(int k, double u) const {
    // The clamp puts a time outside loop k on that loop's nearer edge. With duration 2 in a Yoyo
    // sequence, k = 1 and u = 2.5 gives s = 0.5, and the backward loop turns that into position
    // 1.5.
    auto s = static_cast<float>(
        std::clamp(u - static_cast<double>(duration) * k, 0.0, static_cast<double>(duration)));
    return OddLoop(k) ? duration - s : s;
  }
  float LoopEnd(int k) const { return OddLoop(k) ? 0.0f : duration; }
  float LoopBegin(int k) const { return OddLoop(k) ? duration : 0.0f; }
  // Offset of a punch or shake from its start value.
  Vec3 Wobble(float p) const {
    // `amount` and `shape` change meaning here: kick and elasticity for a punch, strength and
    // randomness for a shake.
    bool punch =
        kind == Kind::PunchPosition || kind == Kind::PunchRotation || kind == Kind::PunchScale;
    return punch ? PunchOffset(amount, duration, count, shape, ease, p)
                 : ShakeOffset(amount, duration, count, shape, fadeOut, seed, ease, p);
  }
};

// Records live in separately allocated blocks, so growing the pool moves none of them. Drive and
// others keep a Record& across user callbacks that may create tweens, and that depends on this.
struct Tweens::Chunk {
  Record records[kChunk];
};

// Keeps a top-level record, and so everything inside it, from being freed
// while something is running in it.
class Tweens::Pin {
 public:
  // Counts on the root because a tree is freed as a whole, so one count there protects each child
  // too. The slot is kept, so the destructor lowers the same record it raised.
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
  // Pins are taken inside a Busy scope, so when the outermost one ends none remain and the waiting
  // records can go. A nested Update or Kill from a callback lowers the depth without freeing
  // anything.
  ~Busy() {
    if (--t_.depth_ == 0) t_.Collect();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  Tweens& t_;
};

// ---------------------------------------------------------------- Tween

bool Tween::IsActive() const { return owner_ && owner_->IsActive(handle_); }

Tween Tween::SetEase(Ease e) const {
  // A default Tween has no owner and ignores its calls. Otherwise the store checks the handle, so
  // this class needs only the pointer, which is valid as long as the store lives.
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

// With 64 records to a chunk, slot 130 is record 2 of chunk 2. The slot is not checked; handles
// from outside go through Live first.
Tweens::Record& Tweens::At(uint32_t slot) { return chunks_[slot / kChunk]->records[slot % kChunk]; }
const Tweens::Record& Tweens::At(uint32_t slot) const {
  return chunks_[slot / kChunk]->records[slot % kChunk];
}

Tweens::Record* Tweens::Live(Handle h) {
  // The serial tells a record from an earlier user of the same slot, and a freed slot reads 0, so
  // an old handle finds nothing. The range test comes first because At does not check.
  if (!h || h.slot >= capacity()) return nullptr;
  Record& r = At(h.slot);
  return r.serial == h.serial ? &r : nullptr;
}
const Tweens::Record* Tweens::Live(Handle h) const {
  if (!h || h.slot >= capacity()) return nullptr;
  const Record& r = At(h.slot);
  return r.serial == h.serial ? &r : nullptr;
}

Handle Tweens::HandleOf(uint32_t slot) const { return {slot, At(slot).serial}; }

uint32_t Tweens::Root(uint32_t slot) const {
  while (At(slot).parent != kNone) slot = At(slot).parent;
  return slot;
}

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
  // Slots are pushed highest first and taken from the back, so the lowest slot of the new chunk is
  // handed out first.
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
    // The link must be read before the child is freed, since freeing blanks it. Free does not mend
    // the parent's or siblings' links, so it may be called from outside only on a top-level
    // record.
    uint32_t next = At(c).next;
    Free(c);
    c = next;
  }
  r = Record{};
  free_.push_back(slot);
}

// A handle may be listed twice, for instance when Clear kills a finished record already waiting
// here. The first pass frees it and the second then fails in Live.
void Tweens::Collect() {
  for (Handle h : dying_)
    if (const Record* r = Live(h); r && r->pins == 0) Free(h.slot);
  dying_.clear();
}

void Tweens::CompactOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  // Keeps the remaining entries in creation order, which is the order Update drives them in. It
  // shifts entries, so it must not run while Update or KillTweensOf walks the list by index;
  // `iterating_` guards that.
  std::erase_if(order_, [this](Handle h) {
    const Record* r = Live(h);
    return !r || r->state != State::Active || r->parent != kNone;
  });
}

Tween Tweens::Create(Kind kind, GameObject* obj, float duration) {
  // Entries of finished tweens linger until the next compaction; clear them
  // out before the list would have to grow.
  if (!iterating_ && order_.size() == order_.capacity()) CompactOrder();
  uint32_t slot = Allocate();
  Record& r = At(slot);
  r.kind = kind;
  // Written so that a negative duration, and NaN too, becomes 0. A tween of no length lands on its
  // end the first time it is driven past its delay.
  r.duration = duration > 0 ? duration : 0.0f;
  if (obj) {
    r.hasTarget = true;
    // The handle is kept, not the pointer, and is looked up at each use, so a destroyed object is
    // noticed instead of being touched.
    r.target = obj->handle();
  }
  order_.push_back(HandleOf(slot));
  ++activeCount_;
  return Tween(this, TweenHandle{HandleOf(slot)});
}

GameObject* Tweens::Target(const Record& r) const {
  // Null means either no target or a lost one; TargetLost tells the two apart.
  if (!r.hasTarget) return nullptr;
  ObjRef ref;
  ref.handle = r.target;
  return ref.get();
}

bool Tweens::TargetLost(const Record& r) const { return r.hasTarget && !Target(r); }

// ---------------------------------------------------------------- Creators

Tween Tweens::Move(GameObject& obj, Vec3 to, float duration) {
  Tween t = Create(Kind::Move, &obj, duration);
  // Only the goal is stored. The start is read by Begin on the first step past the delay.
  At(t.handle().handle.slot).to = to;
  return t;
}

Tween Tweens::LocalMove(GameObject& obj, Vec3 to, float duration) {
  Tween t = Create(Kind::LocalMove, &obj, duration);
  At(t.handle().handle.slot).to = to;
  return t;
}

Tween Tweens::Jump(GameObject& obj, Vec3 to, float height, int jumps, float duration) {
  Tween t = Create(Kind::Jump, &obj, duration);
  Record& r = At(t.handle().handle.slot);
  r.to = to;
  r.height = height;
  // Fewer than one hop would leave the arc flat, since Apply multiplies progress by this count.
  r.count = std::max(1, jumps);
  return t;
}

Tween Tweens::CreateRotation(Kind kind, GameObject& obj, Vec3 euler, Quat q, Aim aim,
                             float duration) {
  Tween t = Create(kind, &obj, duration);
  Record& r = At(t.handle().handle.slot);
  // The aim decides which goal Begin and Apply use, `to` or `qTo`; the caller passes a blank for
  // the other.
  r.aim = aim;
  r.to = euler;
  r.qTo = q;
  return t;
}

Tween Tweens::Rotate(GameObject& obj, Vec3 eulerDegrees, float duration, RotateMode mode) {
  return CreateRotation(Kind::Rotate, obj, eulerDegrees, {},
                        mode == RotateMode::Fast ? Aim::Euler : Aim::EulerPath, duration);
}
Tween Tweens::Rotate(GameObject& obj, Quat to, float duration) {
  return CreateRotation(Kind::Rotate, obj, {}, to, Aim::Quaternion, duration);
}
Tween Tweens::LocalRotate(GameObject& obj, Vec3 eulerDegrees, float duration, RotateMode mode) {
  return CreateRotation(Kind::LocalRotate, obj, eulerDegrees, {},
                        mode == RotateMode::Fast ? Aim::Euler : Aim::EulerPath, duration);
}
Tween Tweens::LocalRotate(GameObject& obj, Quat to, float duration) {
  return CreateRotation(Kind::LocalRotate, obj, {}, to, Aim::Quaternion, duration);
}

Tween Tweens::Scale(GameObject& obj, Vec3 to, float duration) {
  Tween t = Create(Kind::Scale, &obj, duration);
  At(t.handle().handle.slot).to = to;
  return t;
}
Tween Tweens::Scale(GameObject& obj, float to, float duration) {
  return Scale(obj, Vec3{to, to, to}, duration);
}

Tween Tweens::CreateWobble(Kind kind, GameObject& obj, Vec3 amount, float duration, int vibrato,
                           float shape, bool fadeOut) {
  Tween t = Create(kind, &obj, duration);
  Record& r = At(t.handle().handle.slot);
  r.amount = amount;
  r.count = std::max(0, vibrato);
  r.shape = shape;
  r.fadeOut = fadeOut;
  return t;
}

Tween Tweens::PunchPosition(GameObject& obj, Vec3 punch, float duration, int vibrato,
                            float elasticity) {
  return CreateWobble(Kind::PunchPosition, obj, punch, duration, vibrato,
                      std::clamp(elasticity, 0.0f, 1.0f), true);
}
Tween Tweens::PunchRotation(GameObject& obj, Vec3 punch, float duration, int vibrato,
                            float elasticity) {
  return CreateWobble(Kind::PunchRotation, obj, punch, duration, vibrato,
                      std::clamp(elasticity, 0.0f, 1.0f), true);
}
Tween Tweens::PunchScale(GameObject& obj, Vec3 punch, float duration, int vibrato,
                         float elasticity) {
  return CreateWobble(Kind::PunchScale, obj, punch, duration, vibrato,
                      std::clamp(elasticity, 0.0f, 1.0f), true);
}

Tween Tweens::ShakePosition(GameObject& obj, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
  Tween t = CreateWobble(Kind::ShakePosition, obj, strength, duration, vibrato,
                         std::clamp(randomness, 0.0f, 180.0f), fadeOut);
  // The seed is drawn at creation, not at start, so the order in which shakes are made decides
  // their pattern, whatever their delays.
  At(t.handle().handle.slot).seed = random_.NextUInt();
  return t;
}
Tween Tweens::ShakeRotation(GameObject& obj, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
  Tween t = CreateWobble(Kind::ShakeRotation, obj, strength, duration, vibrato,
                         std::clamp(randomness, 0.0f, 180.0f), fadeOut);
  At(t.handle().handle.slot).seed = random_.NextUInt();
  return t;
}
Tween Tweens::ShakeScale(GameObject& obj, float duration, Vec3 strength, int vibrato,
                         float randomness, bool fadeOut) {
  Tween t = CreateWobble(Kind::ShakeScale, obj, strength, duration, vibrato,
                         std::clamp(randomness, 0.0f, 180.0f), fadeOut);
  At(t.handle().handle.slot).seed = random_.NextUInt();
  return t;
}

Tween Tweens::Float(float from, float to, float duration, InplaceFunction<void(float)> setter,
                    ObjRef target) {
  Tween t = FloatTo(nullptr, std::move(setter), to, duration, target);
  // With no getter, Begin leaves this value alone and uses it as the start.
  At(t.handle().handle.slot).from.x = from;
  return t;
}

Tween Tweens::FloatTo(InplaceFunction<float()> getter, InplaceFunction<void(float)> setter,
                      float to, float duration, ObjRef target) {
  Tween t = Create(Kind::Float, nullptr, duration);
  Record& r = At(t.handle().handle.slot);
  r.to.x = to;
  r.channel = Record::FloatChannel{std::move(getter), std::move(setter)};
  // Set from the handle, not from whether the object still exists. A target already gone thus
  // drops the tween on its first step, instead of letting it run as one without a target.
  r.hasTarget = static_cast<bool>(target.handle);
  r.target = target.handle;
  return t;
}

Tween Tweens::Colour(Color from, Color to, float duration, InplaceFunction<void(Color)> setter,
                     ObjRef target) {
  Tween t = ColourTo(nullptr, std::move(setter), to, duration, target);
  At(t.handle().handle.slot).cFrom = from;
  return t;
}

Tween Tweens::ColourTo(InplaceFunction<Color()> getter, InplaceFunction<void(Color)> setter,
                       Color to, float duration, ObjRef target) {
  Tween t = Create(Kind::Colour, nullptr, duration);
  Record& r = At(t.handle().handle.slot);
  r.cTo = to;
  r.channel = Record::ColourChannel{std::move(getter), std::move(setter)};
  r.hasTarget = static_cast<bool>(target.handle);
  r.target = target.handle;
  return t;
}

// ---------------------------------------------------------------- Sequences

Tween Tweens::Sequence() { return Create(Kind::Sequence, nullptr, 0.0f); }

Tweens::Record* Tweens::OpenSequence(TweenHandle seq) {
  Record* s = Live(seq.handle);
  // A sequence closes at its first Drive, even if that falls in its delay, because loop positions
  // are worked out from a duration that must no longer change.
  return s && s->kind == Kind::Sequence && s->state == State::Active && !s->advanced ? s : nullptr;
}

bool Tweens::Adoptable(const Record& seq, TweenHandle t) const {
  const Record* c = Live(t.handle);
  // A child must be running on its own and not yet driven, so that its clock begins at 0 with the
  // sequence in charge. The walk up the parents below stops loops: if A holds B, appending A to B
  // meets A and is refused.
  if (!c || c->state != State::Active || c->parent != kNone || c->advanced) return false;
  // A sequence cannot end up inside itself.
  for (const Record* p = &seq; p; p = p->parent == kNone ? nullptr : &At(p->parent))
    if (p == c) return false;
  return true;
}

// Links a child at the end of the list and stretches the sequence to cover it. Callers must have
// checked both records. The list is in placement order, not time order, which matters to Sweep.
void Tweens::Place(uint32_t seq, uint32_t child, float at) {
  Record& s = At(seq);
  Record& c = At(child);
  if (c.loops < 0) c.loops = 1;  // an endless child would never let the sequence end
  c.parent = seq;
  c.start = at;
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
  // The span includes the child's delay and loops, which is why they are frozen after this. A
  // child placed at 0.2 with a 0.5 delay and 1 s of movement ends at 1.7, and a shorter sequence
  // grows to that.
  s.duration = std::max(s.duration, at + c.Span());
}

Tween Tweens::Append(TweenHandle seq, TweenHandle t) {
  if (Record* s = OpenSequence(seq); s && Adoptable(*s, t)) {
    Place(seq.handle.slot, t.handle.slot, s->duration);
    // Create counted the child as running on its own, and now the sequence stands for it.
    // InsertCallback has no such line because it allocates its record without Create.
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
    // Lets Join start together with the interval. After a 2 s sequence and an interval of 0.5,
    // Join places at 2 and Append at 2.5.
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
    // Allocated directly, so it gets no entry in `order_` and cannot run alone. The function is
    // stored as a completion call on a record of zero length, so reaching its point completes it
    // and Drive queues the call like that of another child.
    uint32_t slot = Allocate();
    Record& c = At(slot);
    c.kind = Kind::Callback;
    c.onComplete = std::move(fn);
    Place(seq.handle.slot, slot, std::max(0.0f, atTime));
  }
  return Tween(this, seq);
}

// ---------------------------------------------------------------- Options

void Tweens::SetEase(TweenHandle h, Ease e) {
  if (Record* r = Live(h.handle); r && r->state == State::Active) r->ease = e;
}

void Tweens::SetDelay(TweenHandle h, float seconds) {
  Record* r = Live(h.handle);
  // Once placed, the child's span is already part of the sequence's length, so a change here would
  // put the two at odds.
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
  // Begin adds the start to the goal once, so a change after that would have no effect.
  if (Record* r = Live(h.handle); r && r->state == State::Active && !r->started)
    r->relative = relative;
}

void Tweens::OnComplete(TweenHandle h, InplaceFunction<void()> fn) {
  if (Record* r = Live(h.handle); r && r->state == State::Active) r->onComplete = std::move(fn);
}

void Tweens::OnUpdate(TweenHandle h, InplaceFunction<void()> fn) {
  if (Record* r = Live(h.handle); r && r->state == State::Active) r->onUpdate = std::move(fn);
}

// ---------------------------------------------------------------- Time

void Tweens::Update(float dt) {
  Busy busy(*this);
  // Starting from live entries only bounds the list by the pool: records
  // are not reused before this call returns.
  if (!iterating_) CompactOrder();
  // A zero, negative or NaN step becomes 0. Tweens are still driven then, so one without a delay
  // starts and shows its start value.
  const double step = dt > 0 ? dt : 0.0;
  const bool wasHolding = holdCalls_;
  const bool wasIterating = iterating_;
  // The earlier flags are saved and put back because a setter may call Update or Kill. The inner
  // call then finds calls still held, and its Flush leaves them to the outer one.
  holdCalls_ = true;
  iterating_ = true;
  // Taking the count first leaves tweens created by setters for the next Update. The loop goes by
  // index because such a creation can reallocate the list.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Handle h = order_[i];
    Record* r = Live(h);
    if (!r || r->state != State::Active || r->parent != kNone) continue;
    Drive(h.slot, r->elapsed + step, true);
  }
  holdCalls_ = wasHolding;
  iterating_ = wasIterating;
  Flush();
}

// Puts a record at time t on its own clock, delay included, whether that is ahead or behind.
// `fire` says whether a child reaching its end may queue its completion call. The pin keeps the
// record in place for the whole body, even when a callback kills it.
void Tweens::Drive(uint32_t slot, double t, bool fire) {
  Pin pin(*this, slot);
  Record& r = At(slot);
  GameObject* obj = nullptr;
  if (r.hasTarget && !(obj = Target(r))) {
    Drop(slot);
    return;
  }
  const double before = r.elapsed;
  r.elapsed = t;
  r.advanced = true;
  if (t < static_cast<double>(r.delay)) {
    if (r.started) {  // a sequence swept back into this one's delay
      if (r.kind == Kind::Sequence) {
        MoveSequence(slot, std::max(0.0, before - r.delay), 0.0, false);
      } else {
        Apply(r, obj, 0, 0.0f);
      }
    }
    r.done = false;
    return;
  }
  if (!r.started) {
    // Set before Begin, whose getter is user code: if that code completes this same tween, the
    // nested Drive must not read the start again. The state check after it catches a kill made
    // there.
    r.started = true;
    if (!Begin(r, obj)) {
      Drop(slot);
      return;
    }
    if (r.state != State::Active) return;
  }
  const bool atEnd = !r.Endless() && t >= static_cast<double>(r.Span());
  if (r.kind == Kind::Sequence) {
    // At the end the exact total is passed, since t less the delay could round to just short of it
    // and leave the last child unfinished.
    MoveSequence(slot, std::max(0.0, before - r.delay), atEnd ? r.Total() : t - r.delay, fire);
  } else {
    double k = static_cast<double>(r.LoopCount() - 1);
    float p = 1.0f;
    if (!atEnd) {
      // With duration 2, delay 1 and t = 6 this is 2.5: loop 2, halfway. The duration is above 0
      // here, because with no length the span equals the delay and the tween is already at its
      // end.
      double loops = (t - r.delay) / r.duration;
      k = std::floor(loops);
      p = static_cast<float>(loops - k);
    }
    // A Yoyo tween with an even number of loops therefore finishes on its start value: with 2
    // loops, k is 1 and p becomes 0.
    if (r.OddLoop(k)) p = 1.0f - p;
    Apply(r, obj, k, p);
  }
  if (r.state != State::Active) return;  // a call made meanwhile ended it
  if (atEnd) {
    // A child can be driven on its end more than once in a pass, and this flag keeps its call from
    // going out again. A child also stays Active at its end, so a later loop can replay it; a
    // top-level record is finished for good.
    if (!r.done) {
      r.done = true;
      if (r.parent == kNone) {
        Finish(slot);
      } else if (fire) {
        Queue(slot);
      }
    }
  } else {
    r.done = false;
  }
  if (r.onUpdate) r.onUpdate();
}

// Moves a sequence from u0 to u1 (seconds past its delay), playing every loop
// boundary crossed on the way.
void Tweens::MoveSequence(uint32_t slot, double u0, double u1, bool fire) {
  Record& r = At(slot);
  const float d = r.duration;
  if (d <= 0) {  // one instant; entered flags keep it from replaying
    Sweep(slot, 0, 0, fire);
    return;
  }
  const double total = r.loops < 0 ? std::numeric_limits<double>::infinity() : r.Total();
  u1 = std::clamp(u1, 0.0, total);
  // Uses the stored loop, not one worked out from u0, because a time exactly on a boundary belongs
  // to the end of one loop and the start of the next.
  float s = r.Local(r.loop, u0);
  if (u1 >= u0) {
    // Going forward, a boundary belongs to the later loop, except at the very end. With d = 2 and
    // 3 loops, u1 = 4 gives loop 2, and u1 = 6 stays in loop 2 instead of opening a fourth.
    const int k1 = u1 < total ? static_cast<int>(std::floor(u1 / d)) : r.LoopCount() - 1;
    if (k1 - r.loop > kMaxWrapsPerStep) {
      // Resuming one loop short lets the code below play one whole loop and then the partial one,
      // so the children end up in the right places. Completion calls in the loops jumped over are
      // not made.
      r.loop = k1 - 1;
      if (r.loopType != LoopType::Yoyo) RewindChildren(slot);
      BeginPass(slot, !r.OddLoop(r.loop));
      s = r.LoopBegin(r.loop);
    }
    // With d = 1 and Restart, going from 0.8 to 2.3 sweeps 0.8 to 1, then 0 to 1, then 0 to 0.3,
    // so callbacks are reached once per loop. Yoyo skips the rewind because its next loop begins
    // where this one ended.
    while (r.loop < k1) {
      Sweep(slot, s, r.LoopEnd(r.loop), fire);
      if (r.state != State::Active) return;
      ++r.loop;
      if (r.loopType != LoopType::Yoyo) RewindChildren(slot);
      BeginPass(slot, !r.OddLoop(r.loop));
      s = r.LoopBegin(r.loop);
    }
    Sweep(slot, s, r.Local(r.loop, u1), fire);
  } else {
    // Going back, which happens when a parent sequence plays in reverse, a boundary belongs to the
    // earlier loop: with d = 1, u1 = 2 gives the end of loop 1 and not the start of loop 2.
    const int k1 = u1 <= 0 ? 0 : static_cast<int>(std::ceil(u1 / d)) - 1;
    while (r.loop > k1) {
      Sweep(slot, s, r.LoopBegin(r.loop), false);
      if (r.state != State::Active) return;
      --r.loop;
      BeginPass(slot, false);
      if (r.loopType != LoopType::Yoyo) {
        // Going back into a restarted loop means arriving at its end.
        Sweep(slot, 0, d, false);
        // The sweep just above marked the children as entered, so the flags are cleared again for
        // the way back down.
        BeginPass(slot, false);
      }
      s = r.LoopEnd(r.loop);
    }
    Sweep(slot, s, r.Local(r.loop, u1), false);
  }
}

// Drives the children a sequence's playhead passes between s0 and s1: in
// placement order going forward, reverse order going back, so where children
// overlap the one that belongs to the playhead's side has the last word.
void Tweens::Sweep(uint32_t seq, float s0, float s1, bool fire) {
  Record& s = At(seq);
  // A standstill belongs to the direction of the pass under way.
  const bool forward = s1 > s0 || (s1 == s0 && !s.OddLoop(s.loop));
  const float lo = std::min(s0, s1);
  const float hi = std::max(s0, s1);
  for (uint32_t c = forward ? s.first : s.last; c != kNone;) {
    Record& k = At(c);
    const uint32_t following = forward ? k.next : k.prev;
    if (k.state == State::Active) {
      const float span = k.Span();
      // Both ends count, so a child of zero length is still met when the playhead stops exactly on
      // it or sets out from it.
      if (hi >= k.start && lo <= k.start + span) {
        // A child passed over completely lands on one of its ends. For one at 1 with span 0.5, a
        // sweep from 0.8 to 2 gives 0.5, and one from 2 to 0.8 gives 0.
        const float local = std::clamp(s1 - k.start, 0.0f, span);
        // Skips a child that already sits where the playhead would put it, but not on its first
        // touch in a pass. Sweeps meet at their end points, so without the flag a callback on such
        // a point would be driven twice.
        if (!k.entered || static_cast<double>(local) != k.elapsed) {
          k.entered = true;
          Drive(c, local, fire && forward);
          // A setter or update call just run may have ended the sequence, and its other children
          // must then stay where they are.
          if (s.state != State::Active) return;
        }
      }
    }
    c = following;
  }
}

void Tweens::BeginPass(uint32_t seq, bool forward) {
  for (uint32_t c = At(seq).first; c != kNone; c = At(c).next) {
    Record& k = At(c);
    k.entered = false;
    // In a Yoyo sequence this is what lets a callback fire again, since a record of zero length
    // never leaves its end. A backward pass keeps the flag, so a child resting on its end at the
    // turn is not counted as completed anew.
    if (forward) k.done = false;
  }
}

void Tweens::RewindChildren(uint32_t seq) {
  // Last first, so the earliest child's start values are what remain.
  for (uint32_t c = At(seq).last; c != kNone; c = At(c).prev) Rewind(c);
}

// Takes a child back to before its start for the next loop. One that has not started has written
// nothing, so only its clock is reset. Setters are called with the start value.
void Tweens::Rewind(uint32_t slot) {
  Record& r = At(slot);
  if (r.state != State::Active) return;
  if (r.started) {
    if (r.kind == Kind::Sequence) {
      RewindChildren(slot);
      r.loop = 0;
      BeginPass(slot, true);
    } else if (TargetLost(r)) {
      Drop(slot);
      return;
    } else {
      Apply(r, Target(r), 0, 0.0f);
    }
  }
  // `started` stays set, so later loops reuse the captured start values, and a relative goal is
  // not offset a second time.
  r.elapsed = 0;
  r.done = false;
}

// Captures start values and turns relative goals into absolute ones, once per record. Kinds that
// need no object are dealt with first; false means an object kind has none, and Drive drops the
// record.
bool Tweens::Begin(Record& r, GameObject* o) {
  switch (r.kind) {
    case Kind::Sequence:
      r.loop = 0;
      return true;
    case Kind::Callback:
      return true;
    case Kind::Float: {
      auto& ch = std::get<Record::FloatChannel>(r.channel);
      if (ch.get) r.from.x = ch.get();
      if (r.relative) r.to.x += r.from.x;
      return true;
    }
    case Kind::Colour: {
      auto& ch = std::get<Record::ColourChannel>(r.channel);
      if (ch.get) r.cFrom = ch.get();
      if (r.relative) {
        r.cTo = {r.cTo.r + r.cFrom.r, r.cTo.g + r.cFrom.g, r.cTo.b + r.cFrom.b,
                 r.cTo.a + r.cFrom.a};
      }
      return true;
    }
    default:
      break;
  }
  if (!o) return false;
  switch (r.kind) {
    case Kind::Move:
    case Kind::Jump:
      r.from = o->position();
      if (r.relative) r.to += r.from;
      break;
    case Kind::LocalMove:
      r.from = o->localPosition();
      if (r.relative) r.to += r.from;
      break;
    case Kind::Scale:
      r.from = o->localScale();
      if (r.relative) r.to += r.from;
      break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
      Quat q = r.kind == Kind::Rotate ? o->rotation() : o->localRotation();
      r.qFrom = q;
      switch (r.aim) {
        case Aim::Euler:
          r.qTo = Quat::Euler(r.relative ? q.EulerAngles() + r.to : r.to);
          break;
        case Aim::EulerPath:
          r.from = q.EulerAngles();
          if (r.relative) r.to += r.from;
          break;
        case Aim::Quaternion:
          // Multiplying on the right applies the offset in the object's own axes, as turned by its
          // start rotation.
          if (r.relative) r.qTo = q * r.qTo;
          break;
      }
      break;
    }
    case Kind::PunchPosition:
    case Kind::ShakePosition:
      r.from = o->localPosition();
      break;
    case Kind::PunchScale:
    case Kind::ShakeScale:
      r.from = o->localScale();
      break;
    case Kind::PunchRotation:
    case Kind::ShakeRotation:
      r.qFrom = o->localRotation();
      break;
    default:
      break;
  }
  return true;
}

bool Tweens::Apply(Record& r, GameObject* o, double loopIndex, float p) {
  // Incremental loops add one full start-to-end distance per loop already played. From 0 to 10
  // with a linear ease, halfway through loop 2 gives 5 + 20 = 25.
  const float steps = r.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
  const float e = Evaluate(r.ease, p);
  // Landing on the end value itself, not on a + (b - a) * 1.
  auto blend = [&](Vec3 a, Vec3 b) {
    Vec3 v = p >= 1.0f ? b : Lerp(a, b, e);
    return steps != 0 ? v + (b - a) * steps : v;
  };
  switch (r.kind) {
    case Kind::Sequence:
    case Kind::Callback:
      return true;
    case Kind::Float: {
      auto& ch = std::get<Record::FloatChannel>(r.channel);
      float v = p >= 1.0f ? r.to.x : Lerp(r.from.x, r.to.x, e);
      if (steps != 0) v += (r.to.x - r.from.x) * steps;
      if (ch.set) ch.set(v);
      return true;
    }
    case Kind::Colour: {
      auto& ch = std::get<Record::ColourChannel>(r.channel);
      Color a = r.cFrom, b = r.cTo;
      Color v = p >= 1.0f ? b : Lerp(a, b, e);
      if (steps != 0) {
        v = {v.r + (b.r - a.r) * steps, v.g + (b.g - a.g) * steps, v.b + (b.b - a.b) * steps,
             v.a + (b.a - a.a) * steps};
      }
      if (ch.set) ch.set(v);
      return true;
    }
    default:
      break;
  }
  // Drive has already dropped a record whose target is gone, so this result matters to
  // CompleteNow, which looks the target up again.
  if (!o) return false;
  switch (r.kind) {
    case Kind::Move:
      o->SetPosition(blend(r.from, r.to));
      break;
    case Kind::LocalMove:
      o->SetLocalPosition(blend(r.from, r.to));
      break;
    case Kind::Scale:
      o->SetLocalScale(blend(r.from, r.to));
      break;
    case Kind::Jump: {
      Vec3 v = blend(r.from, r.to);
      if (p < 1.0f) {
        // Each hop gets an equal share of the time, whatever the ease does to
        // the ground track.
        float hops = p * static_cast<float>(r.count);
        float f = hops - std::floor(hops);
        // A parabola that is 0 at both ends of a hop and reaches the height in the middle. With 2
        // hops, p = 0.25 gives f = 0.5 and a factor of 4 * 0.5 * 0.5 = 1.
        v.y += r.height * 4.0f * f * (1.0f - f);
      }
      o->SetPosition(v);
      break;
    }
    case Kind::Rotate:
    case Kind::LocalRotate: {
      Quat q;
      if (r.aim == Aim::EulerPath) {
        q = Quat::Euler(blend(r.from, r.to));
      } else {
        q = p >= 1.0f ? r.qTo : Slerp(r.qFrom, r.qTo, e);
        // qTo times the inverse of qFrom is the turn made by one loop. Repeating it `steps` times
        // in front of the current rotation carries on from the previous loop: a 90 degree turn in
        // loop 2 starts 180 degrees further on.
        if (steps != 0) q = Power(r.qTo * r.qFrom.Inverse(), steps) * q;
      }
      if (r.kind == Kind::Rotate) {
        o->SetRotation(q);
      } else {
        o->SetLocalRotation(q);
      }
      break;
    }
    case Kind::PunchPosition:
    case Kind::ShakePosition:
      o->SetLocalPosition(p >= 1.0f ? r.from : r.from + r.Wobble(p));
      break;
    case Kind::PunchScale:
    case Kind::ShakeScale:
      o->SetLocalScale(p >= 1.0f ? r.from : r.from + r.Wobble(p));
      break;
    case Kind::PunchRotation:
    case Kind::ShakeRotation:
      // The wobble is multiplied on the right, so it swings about the object's own axes and not
      // its parent's.
      o->SetLocalRotation(p >= 1.0f ? r.qFrom : r.qFrom * Quat::Euler(r.Wobble(p)));
      break;
    default:
      break;
  }
  return true;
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
  // Marking the children too makes their handles inactive along with the sequence. This must run
  // for top-level records alone, since children are not in the count.
  MarkTree(slot, State::Finished);
  --activeCount_;
  orderDirty_ = true;
  Queue(slot);
}

// Freeing at once where nothing runs inside the record keeps the pool no
// bigger than what is alive at any moment.
void Tweens::Drop(uint32_t slot) {
  Record& r = At(slot);
  // A repeated Drop stops here, so the count is lowered once. A dropped child is just marked: it
  // keeps its links and its share of the timeline, and the sequence goes on without it.
  if (r.state != State::Active) return;
  MarkTree(slot, State::Killed);
  if (r.parent == kNone) {
    --activeCount_;
    orderDirty_ = true;
    if (r.pins == 0) {
      // The record is blank after this, so the caller must not use its reference any more. Callers
      // inside a record hold a pin and take the other branch.
      Free(slot);
    } else {
      dying_.push_back(HandleOf(slot));
    }
  }
}

// Brings a record to its end at once and sends its completion call. A finite one is simply driven
// to its full span, which also reads start values if it had not begun; an endless one has no such
// time and is handled by hand.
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
      // A backward Yoyo loop ends on the start value, so p is 0 there. With duration 2, u = 3 is
      // in loop 1 and ends on the start, while u = 5 is in loop 2 and ends on the goal.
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
  // Holding the calls until the record is settled keeps a callback from seeing it half ended.
  // Inside an Update the flag was already set, so the calls wait for that Update.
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
  // Killing a child leaves it linked in its sequence, so reading its next link afterwards is still
  // valid.
  for (uint32_t c = r.first; c != kNone; c = At(c).next)
    killed += KillMatching(c, target, complete);
  return killed;
}

int Tweens::KillTweensOf(const GameObject& target, bool complete) {
  Busy busy(*this);
  const bool wasHolding = holdCalls_;
  const bool wasIterating = iterating_;
  holdCalls_ = true;
  // Stops Create from compacting the list if a setter makes a tween during this walk, which would
  // shift entries under the index.
  iterating_ = true;
  int killed = 0;
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Handle h = order_[i];
    const Record* r = Live(h);
    // Children are reached through their sequence, so a leftover entry from before a tween was
    // placed is passed over.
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
  // A call made from inside a completion callback returns here, and the loop already under way
  // picks up what it queued.
  if (holdCalls_ || flushing_) return;
  flushing_ = true;
  // Calls may queue more; they go out in this same pass.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied, because a callback can queue more calls and make the list reallocate.
    const Handle h = pending_[i];
    Record* r = Live(h);
    if (!r) continue;
    // Checked when the call is due, not when it was queued, so a tween killed by an earlier
    // callback in this pass loses its own call.
    if (r->state != State::Killed && r->onComplete) {
      Pin pin(*this, h.slot);
      r->onComplete();
    }
    // Children are left alone: they may be played again, and they are freed with their sequence.
    // The callback may also have left this record pinned by an outer call, and it then waits for
    // Collect.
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
  // Update or Flush may be walking the lists and using records at this point, so nothing is
  // emptied here. Drop marks entries without removing them from `order_`, which keeps this loop
  // and the outer ones valid.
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
  // With no call under way the records can be wiped in place. The chunks stay, so the pool keeps
  // its size, and the zeroed serials make old handles find nothing.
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
