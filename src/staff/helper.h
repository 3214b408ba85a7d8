#pragma once
// A hired staff member. It walks the restaurant on a navigation agent and
// does one job for good, told apart by the tag on its body: trays from the
// pile to the service line ("TrayHelper"), dirty trays from the tables to the
// dishwasher ("DishHelper"), the day's ingredients from the crates to the
// soup pot ("FoodHelper"), ready pots on a trolley to their counter
// ("PotHelper"), or cooking at one station ("CookHelper"). The stations make
// the hand-overs; the helper only walks between its points and decides when
// to move on: a stack full at the collect point, empty at the drop point.
#include <vector>

#include "kitchen/pot_for_staff.h"
#include "kitchen/station_workers.h"
#include "platform/core/scene.h"
#include "platform/time/routine.h"
#include "stacks/crate_visitor.h"
#include "stacks/helper_stack.h"
#include "stacks/tray_carrier.h"
#include "dining/counters/pot_trolley.h"

namespace bistro {

class Animator;
class NavMeshAgent;
class TrolleyHelper;

class Helper : public Component,
               public CookStationHelper,
               public TrayCarrier,
               public CrateVisitor,
               public PotTrolleyPusher {
  BISTRO_COMPONENT(Helper)

 public:
  static constexpr float kWaitReady = 2.0f;       // a pot helper looks for a ready pot this often
  static constexpr float kStartDelay = 1.0f;      // from switching on to StartWorking
  static constexpr float kRecipeDelay = 1.0f;     // GetRecipeCR's pause before loading
  static constexpr float kArrivalDistance = 0.2f;
  static constexpr float kWalkAnimSpeed = 0.5f;   // "speed" on the way and on arrival
  static constexpr float kFireStep = 1.4f;        // aside from a fire, along local x
  static constexpr float kFireStepTime = 0.4f;

  Ref<Animator> helperAnimator;
  Ref<NavMeshAgent> helperAgent;
  Ref<HelperStack> stackManager;
  Ref<TrolleyHelper> trolleyHelper;
  float helperSpeed = 3.5f;
  std::vector<PoolTypes> recipe;  // the ingredient kinds of the recipe loaded last
  bool trayHelper = false;
  bool foodHelper = false;
  bool dishHelper = false;
  bool potHelper = false;
  bool cookHelper = false;
  ObjRef basePos, collectPos, dropPos, trashPos;
  bool progressing = false;
  bool is_Collect = false, is_Drop = false, is_Trash = false, is_Base = false;
  std::vector<PoolTypes> neededFoods;
  int neededFoodsCount = 0;
  float animSpeed = 1;
  ObjRef activePot;  // the pot a food helper delivers to
  bool isBackward = false;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void StartWorking();
  void GetRecipe();
  void LoadRecipe();
  void FoodHelperNewPos();
  void RemoveFood();
  void StartGoToCollect();
  void StartGoToDrop();
  void StartGoToTrash();
  void StartGoToBase();
  void OnFireStarted();
  void OnFireEnded();
  void SetTrolley(bool isTrolley);

  // CookStationHelper
  Animator* CookingAnimator() override;
  float CookingAnimSpeed() const override { return animSpeed; }
  // TrayCarrier
  TypedStack* TrayStack() override { return stackManager.get(); }
  // CrateVisitor: a crate gives only the foods on the list.
  TypedStack* CrateStack() override { return stackManager.get(); }
  bool WantsFood(PoolTypes food) const override;
  // PotTrolleyPusher
  PotTrolley* PushedTrolley() override;

 private:
  Routine GoToCollect();
  Routine GoToDrop();
  Routine GoToTrash();
  Routine GoToBase();
  Routine GetRecipeCR();
  void Walk(const ObjRef& point);
  void SetAgentEnabled(bool on);
  void StepAside(float dx);
  bool agentEnabled() const;
  bool trolleyHasPot() const;
  void ProgressCheck();
};

}  // namespace bistro
