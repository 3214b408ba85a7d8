/*
 * Ties a counter's purchase zone to the order system and to the entry path. Register runs at start
 * for a counter already bought, and at purchase for a new one.
 */
#include "economy/service_area_ownership.h"

#include "dining/orders/level_dining.h"
#include "dining/orders/service_manager.h"
#include "economy/versus_orders.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/path_manager.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ServiceAreaOwnership);

void ServiceAreaOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "serviceAreaSM", serviceAreaSM);
  Field(v, "path", path);
  Field(v, "isMoneyAreaRight", isMoneyAreaRight);
  Field(v, "isPvP", isPvP);
}

void ServiceAreaOwnership::CheckOpen() {
  // The base call may already register the counter, through OnCheckOpen. A purchase goes through
  // SetOpen instead, so the path is not set again then.
  Ownership::CheckOpen();
  if (isPvP) return;
  // A scene of one level has one path manager; the level map will hand out
  // the active level's.
  if (PathManager* paths = world().scene.FindObjectOfType<PathManager>()) {
    paths->MoveMoneyArea(isMoneyAreaRight);
    paths->AdjustFirstPath(path.get());
  }
}

void ServiceAreaOwnership::Register() {
  ServiceAreaSM* counter = serviceAreaSM.get();
  if (!counter) return;
  // The counter is enabled even when no order manager is found to register it with.
  counter->SetEnabled(true);
  if (isPvP) {
    if (VersusOrders* versus = Seam<VersusOrders>::Find()) versus->AdjustServiceAreaLists(*counter);
  } else if (ServiceManager* orders = ActiveServiceManager()) {
    orders->AdjustServiceAreaLists(*counter);
  }
}

}  // namespace bistro
