#pragma once
// Stands in for the level's customer controller until it exists, for scenes
// that show the dinner zone, the wall and the door: a wave is ready an
// authored time after the first frame and after every dinner's end, a dinner
// ends an authored time after it started, and the door's two wings move as
// the controller moves them. No customers come.
#include <vector>

#include "dining/dinner/dinner_door.h"
#include "dining/tables/table_ownership.h"
#include "scenery/door_wings.h"
#include "shared/callback_list.h"

namespace bistro {

class DinnerDoorStandIn : public Component, public DinnerDoor, public TableOwnershipList {
  BISTRO_COMPONENT(DinnerDoorStandIn)

 public:
  bool readyToDinner = false;
  float readyAfter = 1;     // seconds until the next wave is ready
  float dinnerSeconds = 0;  // how long a dinner lasts; 0: until ended from outside
  int spawnAmount = 0;      // a wave above 5 bulges the front wall
  ObjRef leftDoor;
  ObjRef rightDoor;
  std::vector<Ref<TableOwnership>> tableOwnerships;

  static constexpr int kLargeWave = 5;

  void Describe(FieldVisitor& v) override;
  void Start() override;

  bool GetReadyForDinner() const override { return readyToDinner; }
  Routine DinnerServeStartButtonEvent() override;
  void DoorAnim() override;
  void KillDoorAnimSequences() override;
  void OpenDoor() override;
  void CloseDoor() override;
  std::vector<Ref<TableOwnership>>& TableOwnerships() override { return tableOwnerships; }

 private:
  void WaveComing();

  DoorWings wings_;
  CallbackConnection onEnded_;
};

}  // namespace bistro
