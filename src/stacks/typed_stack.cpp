/*
 * Copies spacing and capacity from per-kind tables into the live values of a stack. SetPoolType
 * records the kind first because both lookups after it read collectedType. UpgradeCapacity here
 * changes only the tables, so the live capacity follows when SetPoolCapacity next runs.
 */
#include "stacks/typed_stack.h"

#include <string>

#include "frame/pool.h"
#include "platform/core/world.h"

namespace bistro {

void TypedStack::SetPoolType(PoolTypes poolType) {
  collectedType = poolType;
  SetPoolBasedSpaces();
  SetPoolCapacity();
}

void TypedStack::SetPoolBasedSpaces() { ApplyPoolSpacing(collectedType); }

void TypedStack::SetPoolCapacity() { ApplyPoolCapacity(collectedType, stackCapacity); }

void TypedStack::UpgradeCapacity(int trayValue, int foodValue) {
  PoolBasedCapacities.Set(PoolTypes::Tray, trayValue);
  PoolBasedCapacities.Set(PoolTypes::FoodBox, foodValue);
}

void TypedStack::ApplyPoolSpacing(PoolTypes kind) {
  const Vec3* space = PoolBasedSpaces.Find(kind);
  if (!space) {
    world().log.Error(gameObject().name() + ": no spacing for " + std::string(PoolTypeName(kind)));
    return;
  }
  XSpace = space->x;
  YSpace = space->y;
  ZSpace = space->z;
}

void TypedStack::ApplyPoolCapacity(PoolTypes kind, int& capacity) const {
  const int* value = PoolBasedCapacities.Find(kind);
  if (!value) {
    world().log.Error(gameObject().name() + ": no capacity for " + std::string(PoolTypeName(kind)));
    return;
  }
  capacity = *value;
}

void TypedStack::GiveDishTo(GameObject* plate, PoolTypes type) {
  if (!plate) return;
  ShowKindChild(*plate, type);
  // The child is switched on either kind of plate, but the dish is recorded only on one that has
  // this component.
  if (auto* dish = plate->GetComponent<PlateElementStackManager>()) dish->plateType = type;
}

}  // namespace bistro
