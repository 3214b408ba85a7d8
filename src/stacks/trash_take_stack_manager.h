#pragma once
// The trash: the player standing at it throws away what it carries, one
// object per takePeriod, the back stack first, then the plates in front. A
// pot can be thrown in too.
#include "shared/tags.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class PlayerCarry;

class TrashTakeStackManager : public StackManager {
  BISTRO_COMPONENT(TrashTakeStackManager)

 public:
  TransferTimer timer;  // timeSinceLastStack
  float takePeriod = 0.1f;

  static constexpr float kFirstEmptying = 1.0f;
  static constexpr float kEmptyingPeriod = 0.2f;
  static constexpr float kThrowHeight = 2.0f;
  static constexpr float kThrowDuration = 0.5f;
  static constexpr float kPotShrink = 0.2f;
  static constexpr float kPotGone = 0.5f;
  static constexpr TransferRule kVisitors[] = {
      {Tags::kPlayer, TransferPace::Station, TransferReset::OnTransfer},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;

  // Empties the trash's own stack, one object at a time.
  void TrayProduce();
  // The pot jumps in, shrinks and is destroyed.
  void PotThrow(GameObject& pot);

 private:
  bool ThrowFrom(PlayerCarry& player);
  void Throw(GameObject& obj);
};

}  // namespace bistro
