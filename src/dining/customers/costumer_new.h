#pragma once
// One restaurant customer. Its level takes it from the customer pool, gives
// it an order and releases it onto the entry path; from there it runs by
// itself: a tray at the tray station (or back home when its kind has no dish
// left), its dish at the counter of its kind, a free seat, the meal, money on
// the pile it passes, and the exit, where it goes back to the pool. It walks
// authored paths by distance and uses its navigation agent for the waiting
// point, the seat and the exit; short hops are tweens.
#include <vector>

#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/path/spline_path.h"
#include "platform/present/animator.h"
#include "platform/time/routine.h"
#include "shared/path_types.h"
#include "shared/pool_types.h"

namespace bistro {

class CostumerControllerV;
class CostumerFat;
class MoneyStackManager;
class ServiceAreaSM;
class ServiceManager;
class TableManager;
class TrayStackManager;
class TrayTakeStackManager;
class TrayTextManager;

class CostumerNew : public Component {
  BISTRO_COMPONENT(CostumerNew)

 public:
  Ref<NavMeshAgent> agent;
  Ref<Animator> anim;
  Ref<CostumerFat> fatSphere;
  float minSpeedForAnim = 1.8f;
  ObjRef tray;
  Ref<SplinePath> _pathCreator;
  float distanceTravelled = 0;
  float speed = 8;
  ObjRef tablePathParent;
  ObjRef table;
  Ref<TrayStackManager> trayStack;
  Ref<ServiceManager> serviceManager;
  bool canTrigger = false;
  bool shouldTakeOrder = false;
  bool isOrderDone = false;
  bool leaveTable = false;
  bool hasFood = false;
  bool hasGivenMoney = false;
  PoolTypes order = PoolTypes::None;
  ObjRef bag;
  std::vector<PoolTypes> orderTypes;
  std::vector<std::string> orderSprites;
  std::vector<PoolTypes> orders;
  std::vector<ObjRef> oneOrderSpriteRenderers;
  std::vector<ObjRef> twoOrderSpriteRenderers;
  std::vector<ObjRef> threeOrderSpriteRenderers;
  std::vector<ObjRef> orderSpriteRenderers;
  std::vector<ObjRef> orderParents;
  ObjRef orderParent;
  ObjRef handTransform;
  Vec3 bagHandPosition{};
  Vec3 bagHandRotation{};
  Vec3 bagHandScale{1, 1, 1};
  Ref<CostumerControllerV> customerController;
  Ref<TableManager> tableManager;
  Ref<TrayTextManager> trayTextManager;
  int takeAwayCount = 0;
  ObjRef dest;
  int foodCount = 0;
  int totalMoneyToGive = 0;

  // No seat is free: every customer on an entry path stands still. One flag
  // for all the customers of a world.
  static bool shouldStop();
  static void SetShouldStop(bool on);

  static constexpr float kTrayJumpPower = 1.5f;
  static constexpr float kFoodJumpPower = 3.0f;
  static constexpr float kMoneyJumpPower = 10.0f;
  static constexpr float kHopSeconds = 0.25f;
  static constexpr float kToPathStartSeconds = 0.3f;
  static constexpr float kToSpawnSeconds = 3.0f;
  static constexpr float kStuckCheckSeconds = 15.0f;
  static constexpr float kSitHeight = 0.75f;
  static constexpr int kPayTutorialStep = 9;
  static constexpr int kVersusMoneyNotes = 5;

  SplinePath* pathCreator() const { return _pathCreator.get(); }
  float customerWaitMultiplier() const;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // Walks to the waiting point outside the door.
  void FirstTarget(GameObject& target);
  // Draws the order from the level's order manager.
  void CreateOrder();
  // Onto the entry path; a take-away customer stays where it is.
  void StartMove(GameObject* unused = nullptr);
  void SendCostumerBack(bool pvpCall);

  // The versus arena's customer: any dish will do.
  void CreateOrderPvP();
  void StartMovePvP(GameObject* unused = nullptr);

  void OnPathEnded(SplinePath& path);
  void GoToTable();
  void GoToExit();
  void GoToSpawnPos();
  void GetFood(GameObject& dish, ServiceAreaSM& counter);
  void GiveMoney(MoneyStackManager& msm, int loopCount, bool shouldGiveMoneyFb, int multiplier = 1);
  void ActivateTray(bool on);
  void CheckIfEatenAndStuck();

 private:
  void ReleaseOnto(SplinePath* first);
  bool OnFirstPath() const;
  // Turns back onto `path` at its start; false when there is none to walk.
  void TurnBack(SplinePath* path);
  // At the tray station: true when the zone's label refresh is skipped.
  bool AtTrayStation(GameObject& zone);
  bool AtVersusTrayStation(TrayTakeStackManager* stack);
  void AtCounter(GameObject& zone);
  void AtMoneyPile(GameObject& zone);
  void PickUpTray(GameObject& t);
  // The tray goes back to the pool and the tray pile makes a fresh one.
  void GiveBackTrayToPile();
  void DespawnAtExit();
  void LeaveController();
  void SetRun(bool on);
  void SetAnimSpeed(float v);
  // Where a dish lands on the tray.
  GameObject* FoodSlotOf(GameObject& t) const;
  Routine SeekSeat();
  Routine Eat();
};

}  // namespace bistro
