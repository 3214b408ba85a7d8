#pragma once
// The carry stack of a staff member and of the versus opponent. It is typed:
// its spacing and capacity follow the kind it carries, and it forgets the
// kind when it empties.
#include "stacks/stack_manager.h"
#include "stacks/stack_maps.h"

namespace bistro {

class Animator;

class HelperStack : public StackManager {
  BISTRO_COMPONENT(HelperStack)

 public:
  float playerStackCollectPeriod = 0;  // the carrier's pace at stations that give
  int stackCapacity = 0;
  PoolTypes collectedType = PoolTypes::None;
  StackSpaceDictionary PoolBasedSpaces;
  StackCapacityDictionary PoolBasedCapacities;

  void Describe(FieldVisitor& v) override;

  bool hasCapacity() const { return count() < stackCapacity; }
  bool hasStack() const { return count() > 0; }

  // Always animated, never a dirty tray.
  GameObject* AddStack(std::string_view stackName, Vec3 sourcePos, float jumpPower, bool hasAnimation,
                       bool isDirtyTray) override;
  GameObject* RemoveStack() override;
  // Takes `match` out from wherever it stands; the ones above slide down.
  GameObject* FindLastRemoveStack(GameObject* match);

  void SetPoolType(PoolTypes poolType);
  void SetPoolBasedSpaces();
  void SetPoolCapacity();
  // New capacities take effect at the next SetPoolCapacity.
  void UpgradeCapacity(int trayValue, int foodValue);

  // The versus opponent's front stack: slots from the origin, no OnStackAdded,
  // and the opponent carries from the first plate on.
  GameObject* AddFrontStackPvP(std::string_view stackName, Vec3 sourcePos, bool hasAnimation);
  void GiveNewFrontTypeToReadyFoodPvP(PoolTypes type, int meat, bool isFront);

  // Whose "is_carry" AddFrontStackPvP raises: the animator on the stack's
  // object or above it. The versus opponent points this at its own animator.
  Ref<Animator> carrierAnimator;
};

}  // namespace bistro
