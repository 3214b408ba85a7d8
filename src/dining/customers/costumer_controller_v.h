#pragma once
// A level's rhythm of customers. After the level becomes active and after
// every dinner it makes a wave that waits outside the door; the dinner zone
// starts the dinner, and the wave is let in one customer at a time, held
// back while no seat is free; when the last customer of the wave has left,
// the dinner ends, the door closes and the next wave is made.
#include <vector>

#include "dining/dinner/dinner_door.h"
#include "dining/tables/table_ownership.h"
#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "platform/path/spline_path.h"
#include "platform/time/routine.h"
#include "scenery/door_wings.h"
#include "shared/callback_list.h"

namespace bistro {

class CanvasManager;
class CostumerNew;
class ServiceManager;

class CostumerControllerV : public Component, public DinnerDoor, public TableOwnershipList {
  BISTRO_COMPONENT(CostumerControllerV)

 public:
  struct RandomRange {
    int x = 0;  // inclusive
    int y = 0;  // exclusive
    void Describe(FieldVisitor& v) {
      Field(v, "x", x);
      Field(v, "y", y);
    }
  };

  int spawnAmount = 0;
  int spawnCount = 0;
  ObjRef firstTarget;
  ObjRef spawnPos;
  ObjRef lastPos;
  ObjRef doorObstacle;  // blocks the door while it is active
  ObjRef navMeshObstacles;
  ObjRef doorLeft;
  ObjRef doorRight;
  std::vector<Ref<CostumerNew>> costumers;
  bool readyToDinner = false;
  Ref<ServiceManager> serviceManager;
  Ref<CanvasManager> canvasManager;
  std::vector<Ref<TableOwnership>> tableOwnerships;
  std::vector<int> customerSpawnNumbers;
  RandomRange randomRange;
  Ref<SplinePath> costumerFirstPath;
  Ref<SplinePath> costumerLastPath;
  Ref<SplinePath> costumerTrayBack;
  Ref<SplinePath> costumerMealback;
  bool is_Wait = false;
  std::vector<float> customerWaitMultipliers;
  float customerWaitMultiplier = 1;
  bool isMapChangeEndDinner = false;

  static constexpr float beforeSpawnTime = 2.0f;
  static constexpr float startMoveTime = 0.2f;
  static constexpr float kFirstSpawnDelay = 1.0f;
  static constexpr float kObstaclesDelay = 0.2f;
  static constexpr float kReleaseDelay = 1.0f;
  static constexpr int kWallWaveSize = 5;

  // The controller that made the latest wave.
  static inline WorldInstance<CostumerControllerV> lastActiveCustomerController;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void SpawnCostumers();
  void CreateCostumers();
  void StartCostumer();
  void OnSendBackCustomer();
  void OnMapChange(ServiceManager& sm, CostumerControllerV* next, bool isFirstChange);
  void ClearFunctions();
  void LookReadyForDinner() { readyToDinner = true; }
  void UpgradeCustomerWaitMultiplierStart();
  void UpgradeCustomerWaitMultiplier();

  // A customer of the wave leaves it; false when it was not in it.
  bool RemoveCostumer(const CostumerNew& c);
  bool HasCostumer(const CostumerNew& c) const;

  // The dinner zone's and the wall's side of the controller.
  bool GetReadyForDinner() const override { return readyToDinner; }
  Routine DinnerServeStartButtonEvent() override;
  void DoorAnim() override;
  void KillDoorAnimSequences() override;
  void OpenDoor() override;
  void CloseDoor() override;

  std::vector<Ref<TableOwnership>>& TableOwnerships() override { return tableOwnerships; }

 private:
  static Routine SpawnSequence(Ref<CostumerControllerV> self);
  static Routine StartDinner(Ref<CostumerControllerV> self);
  Routine Release();
  // The multiplier at `level`; stays as it is when the list has no entry.
  void SetWaitMultiplierOfLevel(int level);
  void SwitchDoorObstacle(bool on);

  CallbackConnection onDinnerEnded_;
  std::vector<Ref<CostumerNew>> releaseOrder_;  // the wave as it stood when the release began
  DoorWings doorWings_;  // the rattle's two sequences
};

}  // namespace bistro
