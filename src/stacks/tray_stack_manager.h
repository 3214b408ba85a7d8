#pragma once
// The clean tray pile. It makes its trays at the first frame and fills itself
// back up whenever the player or a tray carrier walks off; both take trays
// from it one at a time. The dishwasher and customers bringing trays back may
// push it above its size.
#include <string>

#include "shared/tags.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class Collider;
class TypedStack;

class TrayStackManager : public StackManager {
  BISTRO_COMPONENT(TrayStackManager)

 public:
  float producePeriod = 0;  // authored; the pile makes its trays at its own pace
  int maximumTray = 0;
  std::string cleanMat;  // the clean look; a table purchase zone's replaces it
  Ref<Collider> col;
  TransferTimer timer;  // timeSinceLastStack

  static constexpr float kWaitTime = 0.1f;  // between two trays made
  static constexpr int kTrayTutorialStep = 1;
  // Whoever takes a tray restarts the timer only when a tray moved.
  static constexpr TransferRule kVisitors[] = {
      {Tags::kPlayer, TransferPace::Carrier, TransferReset::OnTransfer},
      {Tags::kTrayHelper, TransferPace::Carrier, TransferReset::OnTransfer},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  bool canPlayerCollect() const { return true; }
  // A clean tray from the pool that comes from `pos` onto the pile.
  void TrayProduce(Vec3 pos);
  // Fills the pile back up to maximumTray, one tray per wait.
  void ReproduceTray();

 private:
  Routine Produce(int trays);
  Routine Refill();
  bool GiveTray(TypedStack& stack, bool toPlayer);
};

}  // namespace bistro
