#pragma once
// A table's dirty trays, put there by the table's purchase zone; the player
// and dish carriers collect them one at a time, as dirty trays.
#include <string>

#include "shared/tags.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class TrayLooks;
class TypedStack;

class TableStackManager : public StackManager {
  BISTRO_COMPONENT(TableStackManager)

 public:
  TransferTimer timer;  // timeSinceLastStack
  // The dirty look: the table purchase zone's (found among the table's
  // parents at the first frame), or the one authored here without one.
  std::string dirtTray;

  // The timer starts again whenever the period is over, whether or not a
  // tray could move.
  static constexpr TransferRule kVisitors[] = {
      {Tags::kPlayer, TransferPace::Carrier, TransferReset::EveryPeriod},
      {Tags::kDishHelper, TransferPace::Carrier, TransferReset::EveryPeriod},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;

  bool canPlayerCollect() const { return true; }
  TrayLooks* tableOwnerShip() const;

 private:
  bool GiveTray(TypedStack& stack);
  AnyRef owner_;
};

}  // namespace bistro
