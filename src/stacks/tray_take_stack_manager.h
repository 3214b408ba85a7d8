#pragma once
// The service line's tray stack: the player and tray carriers put clean trays
// on it, one per takePeriod, and each arriving customer takes the top one.
// The versus arena's fills itself instead. A line may hold at most
// `maxCapacity` trays (0: no limit): a tray helper refilled at the pile on
// every round would otherwise stack trays on it for as long as the game runs;
// a full line leaves the carrier its trays until customers take some.
#include <string>

#include "shared/tags.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class Collider;
class TypedStack;

class TrayTakeStackManager : public StackManager {
  BISTRO_COMPONENT(TrayTakeStackManager)

 public:
  float takePeriod = 0;
  Vec3 stackPos{};  // where the tray being taken stood
  Ref<Collider> col;
  TransferTimer timer;  // timeSinceLastStack
  std::string mat;      // the clean look; a table purchase zone's replaces it
  bool isDirty = false;
  bool isPvP = false;   // the versus arena's stack
  int pvpCapacity = 0;  // what the versus arena's stack fills itself to
  int maxCapacity = 0;  // 0: no limit

  static constexpr float kPvPFillWait = 0.3f;  // wfs_03
  static constexpr int kTrayTutorialStep = 2;
  static constexpr TransferRule kVisitors[] = {
      {Tags::kPlayer, TransferPace::Station, TransferReset::OnTransfer},
      {Tags::kTrayHelper, TransferPace::Station, TransferReset::OnTransfer},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;
  bool hasRoom() const { return maxCapacity <= 0 || count() < maxCapacity; }

 private:
  Routine FillForVersus();
  // The player's lowest tray, from under whatever it carries on top.
  bool TakeFromPlayer(TypedStack& back);
  bool TakeFromHelper(TypedStack& stack);
  // The tray taken from a carrier comes back here, clean, and the label counts it.
  void Receive(GameObject& tray);
};

}  // namespace bistro
