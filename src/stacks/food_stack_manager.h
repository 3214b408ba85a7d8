#pragma once
// A food crate: a pile of food boxes of one food that refills itself. The
// player, a food helper or the versus opponent standing at it takes boxes one
// at a time (each a CrateVisitor).
#include "shared/tags.h"
#include "stacks/crate_visitor.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class Collider;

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
      {Tags::kPlayer, TransferPace::Carrier, TransferReset::EveryPeriod},
      {Tags::kFoodHelper, TransferPace::Carrier, TransferReset::EveryPeriod},
      {Tags::kPvPPlayer, TransferPace::Carrier, TransferReset::EveryPeriod},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  bool canPlayerCollect() const { return true; }
  void StartRefill();

 private:
  Routine Refill();
  // The player's and a food helper's box: the crate's goes back to the pool
  // and a fresh one jumps from where it stood.
  bool GiveThroughPool(CrateVisitor& visitor, TypedStack& stack, bool toPlayer);
  // The opponent's: the very box moves.
  bool GiveToOpponent(TypedStack& stack);
};

}  // namespace bistro
