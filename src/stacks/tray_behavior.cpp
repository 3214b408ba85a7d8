/*
 * Resets a tray each time it is enabled: leftover meals go back to the pool, the dirty flag is
 * cleared and the plate set is hidden.
 */
#include "stacks/tray_behavior.h"

#include "frame/pool.h"
#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrayBehavior);

void TrayBehavior::Describe(FieldVisitor& v) {
  Field(v, "mealHolder1", mealHolder1);
  Field(v, "isDirty", isDirty);
}

void TrayBehavior::OnEnable() {
  // Whatever a customer left on the tray goes back to the pool with it.
  if (GameObject* holder = mealHolder1.get()) {
    Pool* pool = Pool::Instance();
    // Child 0 is taken each time because the list shrinks as meals leave. If the same meal is
    // still first, the loop would never end, hence the break.
    while (pool && holder->childCount() > 0) {
      GameObject* meal = holder->child(0);
      pool->SendBack(meal);
      if (holder->childCount() > 0 && holder->child(0) == meal) break;  // not a pooled kind
    }
  }
  isDirty = false;
  GivePlate(false);
}

void TrayBehavior::GivePlate(bool show) {
  GameObject& tray = gameObject();
  if (tray.childCount() == 0) return;
  for (GameObject* piece : tray.child(0)->children()) piece->SetActive(show);
}

bool TrayBehavior::ReturnChild() const {
  GameObject& tray = gameObject();
  if (tray.childCount() == 0 || tray.child(0)->childCount() == 0) return false;
  // One piece stands for all, since GivePlate switches them together.
  return tray.child(0)->child(0)->activeSelf();
}

}  // namespace bistro
