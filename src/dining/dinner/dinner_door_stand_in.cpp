#include "dining/dinner/dinner_door_stand_in.h"

#include "dining/dinner/dinner_manager.h"
#include "dining/dinner/wall_blend_shape1.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(DinnerDoorStandIn);

void DinnerDoorStandIn::Describe(FieldVisitor& v) {
  Field(v, "readyToDinner", readyToDinner);
  Field(v, "readyAfter", readyAfter);
  Field(v, "dinnerSeconds", dinnerSeconds);
  Field(v, "spawnAmount", spawnAmount);
  Field(v, "leftDoor", leftDoor);
  Field(v, "rightDoor", rightDoor);
  Field(v, "tableOwnerships", tableOwnerships);
}

void DinnerDoorStandIn::Start() {
  if (DinnerManager* dinner = DinnerManager::Instance())
    onEnded_ = dinner->OnDinnerEnded().Add([this] { WaveComing(); });
  WaveComing();
}

void DinnerDoorStandIn::WaveComing() {
  Invoke("LookReadyForDinner", readyAfter, [this] {
    readyToDinner = true;
    if (spawnAmount > kLargeWave)
      if (WallBlendShape1* wall = WallBlendShape1::instance.get()) wall->ExpandWall();
  });
}

Routine DinnerDoorStandIn::DinnerServeStartButtonEvent() {
  if (!readyToDinner) co_return;
  readyToDinner = false;
  DinnerManager* dinner = DinnerManager::Instance();
  if (!dinner) co_return;
  dinner->StartDinner();
  if (dinnerSeconds > 0)
    Invoke("EndDinner", dinnerSeconds, [] {
      if (DinnerManager* d = DinnerManager::Instance(); d && d->OnDinner()) d->EndDinner();
    });
}

TweenHandle DinnerDoorStandIn::Rattle(GameObject& wing, float angle) {
  Tweens& tweens = world().tweens;
  Tween seq = tweens.Sequence();
  seq.Append(tweens.LocalRotate(wing, Vec3{0, angle, 0}, kRattleSeconds));
  seq.Append(tweens.LocalRotate(wing, Vec3{0, 0, 0}, kRattleSeconds));
  return seq.SetLoops(-1);
}

void DinnerDoorStandIn::DoorAnim() {
  if (GameObject* left = leftDoor.get()) leftRattle_ = Rattle(*left, kRattleAngle);
  if (GameObject* right = rightDoor.get()) rightRattle_ = Rattle(*right, -kRattleAngle);
}

void DinnerDoorStandIn::KillDoorAnimSequences() {
  Tweens& tweens = world().tweens;
  tweens.Kill(leftRattle_);
  tweens.Kill(rightRattle_);
  for (GameObject* wing : {leftDoor.get(), rightDoor.get()})
    if (wing) wing->SetLocalRotation(Quat{});
}

void DinnerDoorStandIn::OpenDoor() {
  Tweens& tweens = world().tweens;
  if (GameObject* left = leftDoor.get()) tweens.LocalRotate(*left, Vec3{0, kOpenAngle, 0}, kOpenSeconds);
  if (GameObject* right = rightDoor.get()) tweens.LocalRotate(*right, Vec3{0, -kOpenAngle, 0}, kOpenSeconds);
}

void DinnerDoorStandIn::CloseDoor() {
  Tweens& tweens = world().tweens;
  for (GameObject* wing : {leftDoor.get(), rightDoor.get()})
    if (wing) tweens.LocalRotate(*wing, Vec3{0, 0, 0}, kCloseSeconds);
}

}  // namespace bistro
