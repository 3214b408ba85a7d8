/*
 * Runs the dinner cycle on timers: a wave becomes ready after a delay, the zone's request uses it
 * up and starts the dinner, and the end of that dinner schedules the next wave. The door calls are
 * passed on to the shared wing animations.
 */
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

// Readiness and the wall's bulge come together when the delay is over. The limit is exclusive:
// with kLargeWave at 5, a wave of 5 leaves the wall alone and one of 6 expands it.
void DinnerDoorStandIn::WaveComing() {
  Invoke("LookReadyForDinner", readyAfter, [this] {
    readyToDinner = true;
    if (spawnAmount > kLargeWave)
      if (WallBlendShape1* wall = WallBlendShape1::instance.get()) wall->ExpandWall();
  });
}

Routine DinnerDoorStandIn::DinnerServeStartButtonEvent() {
  if (!readyToDinner) co_return;
  // Cleared before the dinner starts, so a second request finds no wave and stops at the check
  // above.
  readyToDinner = false;
  DinnerManager* dinner = DinnerManager::Instance();
  if (!dinner) co_return;
  dinner->StartDinner();
  if (dinnerSeconds > 0)
    Invoke("EndDinner", dinnerSeconds, [] {
      // The manager is looked up afresh and asked whether a dinner is still running, since it may
      // have been ended by other means before the timer fires.
      if (DinnerManager* d = DinnerManager::Instance(); d && d->OnDinner()) d->EndDinner();
    });
}

void DinnerDoorStandIn::DoorAnim() { wings_.Rattle(world().tweens, leftDoor.get(), rightDoor.get()); }

void DinnerDoorStandIn::KillDoorAnimSequences() { wings_.Still(world().tweens, leftDoor.get(), rightDoor.get()); }

void DinnerDoorStandIn::OpenDoor() { DoorWings::Open(world().tweens, leftDoor.get(), rightDoor.get()); }

void DinnerDoorStandIn::CloseDoor() { DoorWings::Close(world().tweens, leftDoor.get(), rightDoor.get()); }

}  // namespace bistro
