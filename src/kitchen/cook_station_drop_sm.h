#pragma once
// A cook station's output: the ready plates, collected by the player (or the
// versus opponent) standing in its zone.
#include <vector>

#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "shared/skill_type.h"
#include "shared/tags.h"
#include "stacks/stack_manager.h"
#include "stacks/transfer_timer.h"

namespace bistro {

class FoodElementStackManager;
class HelperStack;

class CookStationDropSM : public StackManager {
  BISTRO_COMPONENT(CookStationDropSM)

 public:
  ObjRef PvPPoint;  // where the versus opponent stands to collect
  int maxCapacity = 0;
  std::vector<int> _maxCapacities{8, 10};
  ObjRef maxVisual;
  SkillType stackSkillType = SkillType::EmptySkill;
  Ref<BoxCollider> col;
  Ref<Text> infoText;
  PoolTypes index = PoolTypes::None;  // the dish every plate made here shows
  // Unlike the other stations' timers it starts at 0: the first plate waits
  // one collect period after the collector steps in.
  TransferTimer timer{.timeSinceLastStack = 0};  // timeSinceLastStack
  PoolTypes pvpType = PoolTypes::None;
  Vec3 maxVisualLocScale{1, 1, 1};

  // The player's timer starts again every period; the opponent's only when
  // a plate moved.
  static constexpr TransferRule kCollectors[] = {
      {Tags::kPlayer, TransferPace::Carrier, TransferReset::EveryPeriod},
      {Tags::kPvPPlayer, TransferPace::Carrier, TransferReset::OnTransfer},
  };
  static constexpr float kJumpPower = 1.5f;
  static constexpr float kPopScale = 1.3f;
  static constexpr float kPopHalf = 0.2f;
  static constexpr int kCollectTutorialStep = 6;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnTriggerFrameStay(Collider& other) override;

  void UpgradeStackCountStart();
  void UpgradeStackCount();
  void CheckText();
  // One ready plate of dish `index` from `pos`; refused only when the output
  // already holds more than maxCapacity. `man` is the processed box (unread).
  GameObject* TakeStack(FoodElementStackManager* man, Vec3 pos);
  void MaxVisualPop();

  bool hasStack() const { return count() > 0; }
  bool hasCapacity() const { return count() < maxCapacity; }
  bool canPlayerCollect() const { return true; }
  bool Holds(const GameObject& plate) const;

 private:
  void ApplyCapacity(int levelAhead);
  bool GiveToPlayer();
  bool GiveToOpponent(HelperStack& front);
};

}  // namespace bistro
