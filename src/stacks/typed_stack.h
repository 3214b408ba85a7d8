#pragma once
// A carry stack typed by what it carries: its spacing and capacity follow the
// kind it takes on (SetPoolType), from per-kind tables. The staff's and the
// versus opponent's HelperStack and the player's PlayerStackManager are both
// one; each says itself what emptying or a full stack means to it.
#include "stacks/stack_manager.h"
#include "stacks/stack_maps.h"

namespace bistro {

class TypedStack : public StackManager {
 public:
  float playerStackCollectPeriod = 0;  // the carrier's pace at stations that give
  int stackCapacity = 0;
  PoolTypes collectedType = PoolTypes::None;
  StackSpaceDictionary PoolBasedSpaces;
  StackCapacityDictionary PoolBasedCapacities;

  bool hasCapacity() const { return count() < stackCapacity; }
  bool hasStack() const { return count() > 0; }

  // Takes on `poolType`: its spacing, then its capacity.
  void SetPoolType(PoolTypes poolType);
  void SetPoolBasedSpaces();
  virtual void SetPoolCapacity();
  // New tray and food capacities, from the upgrades. A helper's take effect at
  // its next SetPoolCapacity; the player's at once.
  virtual void UpgradeCapacity(int trayValue, int foodValue);
  // Takes `match` out from wherever it stands; the ones above slide down.
  virtual GameObject* FindLastRemoveStack(GameObject* match) = 0;

 protected:
  // Spacing and capacity of `kind`. A kind without an entry is logged and
  // leaves the values as they were.
  void ApplyPoolSpacing(PoolTypes kind);
  void ApplyPoolCapacity(PoolTypes kind, int& capacity) const;
  // A plate handed over shows dish `type` and records it.
  static void GiveDishTo(GameObject* plate, PoolTypes type);
};

}  // namespace bistro
