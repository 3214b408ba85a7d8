/*
 * Creates tweens by filling in their records. Each path calls Create with a kind and a duration,
 * then finds the new record through the handle's slot and writes the parameters that kind needs.
 * Rotations, punches and shakes, and value tweens each share a helper, so limits and defaults are
 * applied before or inside it. Value tweens give Create no object and are linked to a target
 * afterwards if one was passed.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <utility>

#include "platform/tween/tween_record.h"

namespace bistro {

// ---------------------------------------------------------------- Creators

Tween Tweens::Move(GameObject& obj, Vec3 to, float duration) {
  Tween t = Create(Kind::Move, &obj, duration);
  // Only the destination is recorded; the current position is not read here, whereas JumpLocal
  // reads its start at the call.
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
  // Zero or negative jumps become one, so the count can be divided by.
  r.count = std::max(1, jumps);
  return t;
}

// Stores both forms of the target, with aim telling which one was really given; callers leave the
// other at its default.
Tween Tweens::CreateRotation(Kind kind, GameObject& obj, Vec3 euler, Quat q, Aim aim,
                             float duration) {
  Tween t = Create(kind, &obj, duration);
  Record& r = At(t.handle().handle.slot);
  r.aim = aim;
  r.to = euler;
  r.qTo = q;
  return t;
}

Tween Tweens::Rotate(GameObject& obj, Vec3 eulerDegrees, float duration, RotateMode mode) {
  // Any mode other than Fast selects EulerPath. The Quat overload has no mode and uses
  // Aim::Quaternion.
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

// The shape field depends on the kind: punches pass elasticity, limited to 0 to 1, and shakes pass
// randomness, limited to 0 to 180. Code reading it must look at the kind first.
Tween Tweens::CreateWobble(Kind kind, GameObject& obj, Vec3 amount, float duration, int vibrato,
                           float shape, bool fadeOut) {
  Tween t = Create(kind, &obj, duration);
  Record& r = At(t.handle().handle.slot);
  r.amount = amount;
  // Unlike the jump count, zero is allowed here; only negative values are raised.
  r.count = std::max(0, vibrato);
  r.shape = shape;
  r.fadeOut = fadeOut;
  return t;
}

// Punches always fade out, and an elasticity of 1.5 is stored as 1.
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

Tween Tweens::CreateShake(Kind kind, GameObject& obj, float duration, Vec3 strength, int vibrato,
                          float randomness, bool fadeOut) {
  Tween t = CreateWobble(kind, obj, strength, duration, vibrato, std::clamp(randomness, 0.0f, 180.0f), fadeOut);
  // One number is drawn from random_ for each shake, so adding, removing or reordering shakes
  // changes the seeds of later ones. Punches draw nothing.
  At(t.handle().handle.slot).seed = random_.NextUInt();
  return t;
}

Tween Tweens::ShakePosition(GameObject& obj, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
  return CreateShake(Kind::ShakePosition, obj, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(GameObject& obj, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut) {
  return CreateShake(Kind::ShakeRotation, obj, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(GameObject& obj, float duration, Vec3 strength, int vibrato,
                         float randomness, bool fadeOut) {
  return CreateShake(Kind::ShakeScale, obj, duration, strength, vibrato, randomness, fadeOut);
}

// The null getter marks that there is no value to read, so the start is written straight into the
// record. It goes in after FloatTo returns, once the record exists.
Tween Tweens::Float(float from, float to, float duration, InplaceFunction<void(float)> setter,
                    ObjRef target) {
  Tween t = FloatTo(nullptr, std::move(setter), to, duration, target);
  At(t.handle().handle.slot).from.x = from;
  return t;
}

// A single float travels in the x of the record's vectors, so from.x and to.x are its two ends.
Tween Tweens::FloatTo(InplaceFunction<float()> getter, InplaceFunction<void(float)> setter,
                      float to, float duration, ObjRef target) {
  Tween t = Create(Kind::Float, nullptr, duration);
  Record& r = At(t.handle().handle.slot);
  r.to.x = to;
  r.channel = Record::FloatChannel{std::move(getter), std::move(setter)};
  // Without a target, nothing here ties the tween to an object's lifetime, and whatever the setter
  // captured must outlast it. JumpLocal passes its object for this reason.
  if (target.handle) LinkTarget(t.handle().handle.slot, target.handle);
  return t;
}

// Works as Float does, but the start goes into cFrom, since colours have their own fields in the
// record.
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
  // The channel's type must agree with the kind given to Create: ColourChannel with Colour,
  // FloatChannel with Float.
  r.channel = Record::ColourChannel{std::move(getter), std::move(setter)};
  if (target.handle) LinkTarget(t.handle().handle.slot, target.handle);
  return t;
}

}  // namespace bistro
