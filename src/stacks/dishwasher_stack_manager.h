#pragma once
// The dishwasher: it takes dirty trays from the player and from dish
// carriers, and washes one every 0.2 s onto the clean pile, however full the
// pile is.
#include <string>

#include "shared/tags.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class TrashFoodTakeManager;
class TrayStackManager;
class TypedStack;

class DishwasherStackManager : public StackManager {
  BISTRO_COMPONENT(DishwasherStackManager)

 public:
  Ref<TrashFoodTakeManager> trashFood;
  Ref<TrayStackManager> trayStackManager;  // the clean pile it fills
  TransferTimer timer;                     // timeSinceLastStack
  float takePeriod = 0.1f;
  std::string dirtyMat;  // the dirty look; a table purchase zone's replaces it
  bool isDirty = false;  // whether the tray last taken from a helper was dirty

  static constexpr float kFirstWash = 1.0f;
  static constexpr float kWashPeriod = 0.2f;
  static constexpr TransferRule kVisitors[] = {
      {Tags::kPlayer, TransferPace::Station, TransferReset::EveryPeriod},
      {Tags::kDishHelper, TransferPace::Station, TransferReset::EveryPeriod},
  };

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;

  // The washing step: the top tray goes back to the pool and a clean one
  // flies from here onto the pile.
  void TrayProduce();

 private:
  bool TakeFromPlayer(TypedStack& back);
  bool TakeFromHelper(TypedStack& stack);
  // A tray from `from` onto the dishwasher, dirty-looking when `dirty`.
  void Receive(Vec3 from, bool dirty);
};

}  // namespace bistro
