#pragma once
// A food crate: a pile of food boxes of one food that refills itself. The
// player, a food helper or the versus opponent standing at it takes boxes one
// at a time.
#include "stacks/helper_stack.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class Collider;

// What a crate asks of a visitor that is not the player: the stack its boxes
// go onto and whether it is after this crate's food. The food helper (its
// neededFoods) and the versus opponent (the food of its current line) answer.
class CrateVisitor {
 public:
  virtual HelperStack* CrateStack() = 0;
  virtual bool WantsFood(PoolTypes food) const = 0;

  // The visitor on the body or on one of its parents; none if there is none.
  static CrateVisitor* On(GameObject& body);

 protected:
  ~CrateVisitor() = default;
};

class FoodStackManager : public StackManager {
  BISTRO_COMPONENT(FoodStackManager)

 public:
  PoolTypes type = PoolTypes::None;
  float producePeriod = 1;
  int maximumFood = 0;
  ObjRef helperPoint;
  Ref<Collider> col;
  TransferTimer timer;  // timeSinceLastStack

  static constexpr TransferRule kVisitors[] = {
      {"Player", TransferPace::Carrier, TransferReset::EveryPeriod},
      {"FoodHelper", TransferPace::Carrier, TransferReset::EveryPeriod},
      {"PvPPlayer", TransferPace::Carrier, TransferReset::EveryPeriod},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  bool canPlayerCollect() const { return true; }
  void StartRefill();

 private:
  Routine Refill();
  bool GiveToPlayer();
  bool GiveToHelper(HelperStack& stack);
  bool GiveToOpponent(HelperStack& stack);
};

}  // namespace bistro
