/*
 * Moves the two wings of a door with tweens, mirrored in sign. The looping rattle is remembered in
 * handles so that Still can end it; opening and closing keep no handle and leave a rattle running,
 * so Still has to come before them.
 */
#include "scenery/door_wings.h"

namespace bistro {

namespace {

TweenHandle RattleOf(Tweens& tweens, GameObject* wing, float angle) {
  if (!wing) return {};
  Tween seq = tweens.Sequence();
  seq.Append(tweens.LocalRotate(*wing, Vec3{0, angle, 0}, DoorWings::kRattleSeconds));
  seq.Append(tweens.LocalRotate(*wing, Vec3{}, DoorWings::kRattleSeconds));
  // For the left wing one round goes from 0 to 8 degrees and back in 0.5 s, repeated until killed.
  seq.SetLoops(-1);
  return seq;
}

}  // namespace

void DoorWings::Rattle(Tweens& tweens, GameObject* left, GameObject* right) {
  Still(tweens, left, right);
  leftDoorSequence = RattleOf(tweens, left, kRattleAngle);
  rightDoorSequence = RattleOf(tweens, right, -kRattleAngle);
}

void DoorWings::Still(Tweens& tweens, GameObject* left, GameObject* right) {
  // Kill first, or a live rattle would turn the wings again after the reset.
  tweens.Kill(leftDoorSequence);
  tweens.Kill(rightDoorSequence);
  leftDoorSequence = rightDoorSequence = {};
  if (left) left->SetLocalRotation(Quat{});
  if (right) right->SetLocalRotation(Quat{});
}

void DoorWings::Open(Tweens& tweens, GameObject* left, GameObject* right) {
  if (left) tweens.LocalRotate(*left, Vec3{0, kOpenAngle, 0}, kOpenSeconds);
  if (right) tweens.LocalRotate(*right, Vec3{0, -kOpenAngle, 0}, kOpenSeconds);
}

void DoorWings::Close(Tweens& tweens, GameObject* left, GameObject* right) {
  if (left) tweens.LocalRotate(*left, Vec3{}, kCloseSeconds);
  if (right) tweens.LocalRotate(*right, Vec3{}, kCloseSeconds);
}

}  // namespace bistro
