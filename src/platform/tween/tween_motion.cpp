#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "platform/tween/tween_record.h"

namespace bistro {

namespace {

// An endless sequence far shorter than a frame would otherwise replay every
// loop it skipped over; past this many it jumps ahead instead.
constexpr int kMaxWrapsPerStep = 64;

Vec3 ClampMagnitude(Vec3 v, float max) {
  float l = Length(v);
  return l > max && l > 0 ? v * (max / l) : v;
}

// Slices of a punch or shake: at least two, `vibrato` per second.
int Swings(int vibrato, float duration) {
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// Which slice `p` falls in and how far through it. Fading wobbles give slice
// i a share of time in proportion to i + 1: a quick first kick, lazier swings
// as they die down.
void Locate(int n, bool growing, float p, int& slice, float& f) {
  if (!growing) {
    float x = p * static_cast<float>(n);
    slice = std::min(n - 1, static_cast<int>(x));
    f = std::clamp(x - static_cast<float>(slice), 0.0f, 1.0f);
    return;
  }
  float target = p * static_cast<float>(n) * static_cast<float>(n + 1) * 0.5f;
  float passed = 0;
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
  if (i < 0 || i >= n - 1) return {};
  if (i == 0) return punch;
  float strength = Length(punch) * (1.0f - static_cast<float>(i) / static_cast<float>(n));
  if (i % 2 != 0) return -ClampMagnitude(punch, strength * elasticity);
  return ClampMagnitude(punch, strength);
}

Quat Power(Quat q, float k) {
  q = q.Normalized();
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  if (s < 1e-6f) return Quat::Identity();
  float degrees = 2.0f * std::acos(std::min(q.w, 1.0f)) * kRad2Deg;
  return Quat::AngleAxis(degrees * k, Vec3{q.x / s, q.y / s, q.z / s});
}

Vec3 PunchOffset(Vec3 punch, float duration, int vibrato, float elasticity, Ease ease, float p) {
  int n = Swings(vibrato, duration);
  int slice = 0;
  float f = 0;
  Locate(n, true, p, slice, f);
  return Lerp(PunchPoint(punch, n, elasticity, slice - 1), PunchPoint(punch, n, elasticity, slice),
              Evaluate(ease, f));
}

// Each jolt heads roughly opposite the last, strays by up to `randomness`
// degrees, and is scaled per axis by the strength. The points come from the
// tween's own seed, so any moment of a shake can be recomputed exactly: going
// forward the trail carries on from the slice it last reached, going back it
// starts again from the seed.
Vec3 ShakeOffset(Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut,
                 uint32_t seed, Ease ease, float p, ShakeTrail& trail) {
  int n = Swings(vibrato, duration);
  int slice = 0;
  float f = 0;
  Locate(n, fadeOut, p, slice, f);
  if (slice < trail.slice || trail.slice < 0) {
    trail.rng = Random(seed);
    trail.angle = trail.rng.Range(0.0f, 360.0f);
    trail.before = trail.after = Vec3{};
    trail.slice = -1;
  }
  for (int i = trail.slice + 1; i <= slice; ++i) {
    float turn = trail.rng.Range(-randomness, randomness);
    float tilt = trail.rng.Range(-randomness, randomness);
    trail.before = trail.after;
    if (i == n - 1) {
      trail.after = {};
      break;
    }
    if (i > 0) trail.angle += turn - 180.0f;
    Vec3 dir{std::cos(trail.angle * kDeg2Rad), std::sin(trail.angle * kDeg2Rad), 0};
    if (i > 0) dir = Quat::AngleAxis(tilt, Vec3::Up()) * dir;
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    trail.after = bistro::Scale(dir, strength) * fade;
  }
  trail.slice = slice;
  return Lerp(trail.before, trail.after, Evaluate(ease, f));
}

}  // namespace

Vec3 Tweens::Record::Wobble(float p) {
  bool punch =
      kind == Kind::PunchPosition || kind == Kind::PunchRotation || kind == Kind::PunchScale;
  return punch ? PunchOffset(amount, duration, count, shape, ease, p)
               : ShakeOffset(amount, duration, count, shape, fadeOut, seed, ease, p, trail);
}

// ---------------------------------------------------------------- Time

// Lives beside Update, its every-frame caller, so the clean case stays a flag test.
void Tweens::CompactOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  std::erase_if(order_, [this](Handle h) {
    const Record* r = Live(h);
    return !r || r->state != State::Active || r->parent != kNone;
  });
}

void Tweens::Update(float dt) {
  Busy busy(*this);
  // Starting from live entries only bounds the list by the pool: records
  // are not reused before this call returns.
  if (!iterating_) CompactOrder();
  const double step = dt > 0 ? dt : 0.0;
  const bool wasHolding = holdCalls_;
  const bool wasIterating = iterating_;
  holdCalls_ = true;
  iterating_ = true;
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
    r.started = true;
    if (!Begin(r, obj)) {
      Drop(slot);
      return;
    }
    if (r.state != State::Active) return;
  }
  const bool atEnd = !r.Endless() && t >= static_cast<double>(r.Span());
  if (r.kind == Kind::Sequence) {
    MoveSequence(slot, std::max(0.0, before - r.delay), atEnd ? r.Total() : t - r.delay, fire);
  } else {
    double k = static_cast<double>(r.LoopCount() - 1);
    float p = 1.0f;
    if (!atEnd) {
      double loops = (t - r.delay) / r.duration;
      k = std::floor(loops);
      p = static_cast<float>(loops - k);
    }
    if (r.OddLoop(k)) p = 1.0f - p;
    Apply(r, obj, k, p);
  }
  if (r.state != State::Active) return;  // a call made meanwhile ended it
  if (atEnd) {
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
  float s = r.Local(r.loop, u0);
  if (u1 >= u0) {
    const int k1 = u1 < total ? static_cast<int>(std::floor(u1 / d)) : r.LoopCount() - 1;
    if (k1 - r.loop > kMaxWrapsPerStep) {
      r.loop = k1 - 1;
      if (r.loopType != LoopType::Yoyo) RewindChildren(slot);
      BeginPass(slot, !r.OddLoop(r.loop));
      s = r.LoopBegin(r.loop);
    }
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
    const int k1 = u1 <= 0 ? 0 : static_cast<int>(std::ceil(u1 / d)) - 1;
    while (r.loop > k1) {
      Sweep(slot, s, r.LoopBegin(r.loop), false);
      if (r.state != State::Active) return;
      --r.loop;
      BeginPass(slot, false);
      if (r.loopType != LoopType::Yoyo) {
        // Going back into a restarted loop means arriving at its end.
        Sweep(slot, 0, d, false);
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
      if (hi >= k.start && lo <= k.start + span) {
        const float local = std::clamp(s1 - k.start, 0.0f, span);
        if (!k.entered || static_cast<double>(local) != k.elapsed) {
          k.entered = true;
          Drive(c, local, fire && forward);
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
    if (forward) k.done = false;
  }
}

void Tweens::RewindChildren(uint32_t seq) {
  // Last first, so the earliest child's start values are what remain.
  for (uint32_t c = At(seq).last; c != kNone; c = At(c).prev) Rewind(c);
}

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
  r.elapsed = 0;
  r.done = false;
}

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
      o->SetLocalRotation(p >= 1.0f ? r.qFrom : r.qFrom * Quat::Euler(r.Wobble(p)));
      break;
    default:
      break;
  }
  return true;
}

}  // namespace bistro
