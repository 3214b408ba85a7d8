#pragma once
// Tweens: values eased over time (moves, jumps, rotations, punches, shakes,
// plain floats and colours) and sequences that chain them. Everything lives in
// one pooled store stepped once per frame by World::Frame, so a running tween
// costs no heap allocation once the pool has grown to the game's needs.
//
//   Tween t = world().tweens.Move(obj, to, 1.0f).SetEase(Ease::Linear)
//                 .OnComplete([this] { Arrived(); });
//
// Start values are read when a tween starts (after its delay), so a tween
// queued behind another in a sequence starts from where the first one ended.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/easing.h"
#include "platform/data/fields.h"
#include "platform/core/handle.h"
#include "platform/core/inplace_function.h"
#include "platform/core/math.h"
#include "platform/services/random.h"
#include "platform/core/scene.h"

namespace bistro {

struct TweenHandle {
  Handle handle;
  constexpr explicit operator bool() const { return static_cast<bool>(handle); }
  friend constexpr bool operator==(TweenHandle, TweenHandle) = default;
};

// Restart jumps back to the start each loop, Yoyo plays every other loop
// backwards, Incremental carries on from where the previous loop ended.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Fast takes the shortest way round; FastBeyond360 blends the Euler angles
// themselves, so (0, 360, 0) is a full turn rather than no turn at all.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

template <>
struct EnumTraits<LoopType> {
  static constexpr std::string_view name = "LoopType";
  static constexpr EnumEntry entries[] = {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}};
};

class Tweens;

// A tween or sequence plus the store it lives in, for chaining options right
// after creation. Every call on a finished or killed tween does nothing.
class Tween {
 public:
  Tween() = default;
  Tween(Tweens* owner, TweenHandle h) : owner_(owner), handle_(h) {}

  TweenHandle handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }  // NOLINT: keeps the handle
  bool IsActive() const;

  Tween SetEase(Ease e) const;
  Tween SetDelay(float seconds) const;
  // loops < 0 repeats forever; 0 counts as 1.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // End values are offsets from the start values.
  Tween SetRelative(bool relative = true) const;
  Tween OnComplete(InplaceFunction<void()> fn) const;
  Tween OnUpdate(InplaceFunction<void()> fn) const;

  // Sequences only.
  Tween Append(TweenHandle t) const;
  Tween Join(TweenHandle t) const;
  Tween Insert(float atTime, TweenHandle t) const;
  Tween AppendInterval(float seconds) const;
  Tween AppendCallback(InplaceFunction<void()> fn) const;
  Tween InsertCallback(float atTime, InplaceFunction<void()> fn) const;

  void Kill(bool complete = false) const;
  void Complete() const;

 private:
  Tweens* owner_ = nullptr;
  TweenHandle handle_;
};

class Tweens {
 public:
  explicit Tweens(uint64_t shakeSeed = 0x5eed);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Shakes draw their directions from this store's own generator.
  void Seed(uint64_t seed) { random_.Seed(seed); }

  // ---- Object tweens. Position, rotation and jump are in world space unless
  // named Local; scale is always the local scale. A tween whose object is
  // destroyed stops silently, without its completion call.
  Tween Move(GameObject& obj, Vec3 to, float duration);
  Tween LocalMove(GameObject& obj, Vec3 to, float duration);
  // Moves to `to` in `jumps` hops, each rising `height` above the straight line.
  Tween Jump(GameObject& obj, Vec3 to, float height, int jumps, float duration);
  Tween Rotate(GameObject& obj, Vec3 eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
  Tween Rotate(GameObject& obj, Quat to, float duration);
  Tween LocalRotate(GameObject& obj, Vec3 eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
  Tween LocalRotate(GameObject& obj, Quat to, float duration);
  Tween Scale(GameObject& obj, Vec3 to, float duration);
  Tween Scale(GameObject& obj, float to, float duration);

  // A decaying back-and-forth around the start value that ends exactly on it.
  // `vibrato` is swings per second; `elasticity` (0..1) is how far each swing
  // goes back past the start. The ease shapes every swing. Local values;
  // rotation punches are Euler degrees.
  Tween PunchPosition(GameObject& obj, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
  Tween PunchRotation(GameObject& obj, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
  Tween PunchScale(GameObject& obj, Vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);

  // Random jolts of up to `strength` per axis that die down and end on the
  // start value. `randomness` (degrees, 0..180) is how far each jolt strays
  // from straight back-and-forth. Local values; rotation is Euler degrees.
  Tween ShakePosition(GameObject& obj, float duration, Vec3 strength = {1, 1, 1}, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
  Tween ShakeRotation(GameObject& obj, float duration, Vec3 strength = {90, 90, 90},
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
  Tween ShakeScale(GameObject& obj, float duration, Vec3 strength = {1, 1, 1}, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

  // ---- Plain values. With a target the tween goes when the target goes and
  // KillTweensOf finds it; the setter is never called after that. The *To
  // forms read their start value when they start.
  Tween Float(float from, float to, float duration, InplaceFunction<void(float)> setter,
              ObjRef target = {});
  Tween FloatTo(InplaceFunction<float()> getter, InplaceFunction<void(float)> setter, float to,
                float duration, ObjRef target = {});
  Tween Colour(Color from, Color to, float duration, InplaceFunction<void(Color)> setter,
               ObjRef target = {});
  Tween ColourTo(InplaceFunction<Color()> getter, InplaceFunction<void(Color)> setter, Color to,
                 float duration, ObjRef target = {});

  // ---- Sequences. A tween placed in a sequence is driven by it alone; place
  // it right after creating it (a tween that has already run is refused, as is
  // anything added once the sequence has started). Its delay and loops are
  // fixed from then on; loops < 0 play once there. Sequences run on linear
  // time: SetEase on one has no effect, and Incremental loops as Restart.
  Tween Sequence();
  Tween Append(TweenHandle seq, TweenHandle t);
  // Starts with whatever was placed last.
  Tween Join(TweenHandle seq, TweenHandle t);
  Tween Insert(TweenHandle seq, float atTime, TweenHandle t);
  Tween AppendInterval(TweenHandle seq, float seconds);
  // Called each time a forward pass of the sequence reaches this point.
  Tween AppendCallback(TweenHandle seq, InplaceFunction<void()> fn);
  Tween InsertCallback(TweenHandle seq, float atTime, InplaceFunction<void()> fn);

  // ---- Options (also on Tween).
  void SetEase(TweenHandle h, Ease e);
  void SetDelay(TweenHandle h, float seconds);
  void SetLoops(TweenHandle h, int loops, LoopType type = LoopType::Restart);
  void SetRelative(TweenHandle h, bool relative = true);
  void OnComplete(TweenHandle h, InplaceFunction<void()> fn);
  void OnUpdate(TweenHandle h, InplaceFunction<void()> fn);

  // ---- Control. `complete` jumps to the end values and fires the completion
  // call; endless loops end at the end of their current loop.
  void Kill(TweenHandle h, bool complete = false);
  void Complete(TweenHandle h) { Kill(h, true); }
  // Tweens of `target`, inside sequences too; returns how many were killed.
  int KillTweensOf(const GameObject& target, bool complete = false);
  bool IsActive(TweenHandle h) const;
  // Whether any tween of `target` is running, inside sequences too.
  bool IsTweening(const GameObject& target) const;
  // Tweens and sequences running on their own; a sequence counts as one.
  std::size_t activeCount() const { return activeCount_; }

  // Advances everything created before this call, in creation order: all
  // values first, then the completion calls. Calls may create and kill tweens
  // freely; tweens created meanwhile start moving on the next Update.
  void Update(float dt);
  // Drops everything without calling anyone back.
  void Clear();

  // Pool sizes, for checking that steady play stops growing them.
  std::size_t capacity() const { return chunks_.size() * kChunk; }
  std::size_t listCapacity() const {
    return order_.capacity() + free_.capacity() + pending_.capacity() + dying_.capacity() +
           matches_.capacity();
  }

 private:
  static constexpr uint32_t kChunk = 64;
  enum class Kind : uint8_t;
  enum class State : uint8_t;
  enum class Aim : uint8_t;
  struct Record;
  struct Chunk;
  class Busy;
  class Pin;

  // Defined inline in tween_record.h, which only the tween sources include.
  inline Record& At(uint32_t slot);
  inline const Record& At(uint32_t slot) const;
  inline Record* Live(Handle h);
  inline const Record* Live(Handle h) const;
  inline Handle HandleOf(uint32_t slot) const;
  inline uint32_t Root(uint32_t slot) const;

  uint32_t Allocate();
  void Grow();
  void Free(uint32_t slot);
  void Collect();
  void CompactOrder();
  Tween Create(Kind kind, GameObject* obj, float duration);
  Tween CreateRotation(Kind kind, GameObject& obj, Vec3 euler, Quat q, Aim aim, float duration);
  Tween CreateWobble(Kind kind, GameObject& obj, Vec3 amount, float duration, int vibrato,
                     float shape, bool fadeOut);
  // A wobble whose jolts are drawn from this store's generator, each shake
  // with its own seed taken as it is made.
  Tween CreateShake(Kind kind, GameObject& obj, float duration, Vec3 strength, int vibrato,
                    float randomness, bool fadeOut);

  void LinkTarget(uint32_t slot, Handle target);
  void UnlinkTarget(uint32_t slot);
  bool RunsBefore(uint32_t a, uint32_t b) const;

  inline GameObject* Target(const Record& r) const;
  inline bool TargetLost(const Record& r) const;
  Record* OpenSequence(TweenHandle seq);
  bool Adoptable(const Record& seq, TweenHandle t) const;
  void Place(uint32_t seq, uint32_t child, float at);

  // Time.
  void Drive(uint32_t slot, double t, bool fire);
  void MoveSequence(uint32_t slot, double u0, double u1, bool fire);
  void Sweep(uint32_t seq, float s0, float s1, bool fire);
  void BeginPass(uint32_t seq, bool forward);
  void RewindChildren(uint32_t seq);
  void Rewind(uint32_t slot);
  bool Begin(Record& r, GameObject* obj);
  bool Apply(Record& r, GameObject* obj, double loopIndex, float p);

  // Endings.
  void Finish(uint32_t slot);
  void MarkTree(uint32_t slot, State state);
  void Drop(uint32_t slot);
  void CompleteNow(uint32_t slot);
  inline void Queue(uint32_t slot);
  void Flush();

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> free_;
  std::vector<Handle> order_;    // top-level records in creation order; stale entries skipped
  std::vector<Handle> pending_;  // completion calls waiting to go out
  std::vector<Handle> dying_;    // top-level records to free
  // Per object slot, the first record aimed at an object in that slot (of
  // this or an earlier occupant): KillTweensOf looks at an object's own
  // tweens only. Grows by doubling, so only a few objects ever make it grow.
  std::vector<uint32_t> byTarget_;
  std::vector<Handle> matches_;  // KillTweensOf's finds; nested calls stack theirs on top
  uint64_t born_ = 0;
  std::size_t activeCount_ = 0;
  int depth_ = 0;
  bool orderDirty_ = false;  // order_ holds entries of records no longer running on their own
  bool holdCalls_ = false;
  bool flushing_ = false;
  bool iterating_ = false;
  Random random_;
};

}  // namespace bistro
