/*
 * When switched on, runs the city-change handling of the level's controller at once, passing the
 * controller's own service manager or, if that is unset, the active one.
 */
#include "dining/customers/map_change_stand_in.h"

#include "dining/customers/costumer_controller_v.h"
#include "dining/orders/level_dining.h"
#include "dining/orders/service_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MapChangeStandIn);

void MapChangeStandIn::Describe(FieldVisitor& v) { Field(v, "customerController", customerController); }

void MapChangeStandIn::OnEnable() {
  CostumerControllerV* controller = customerController.get();
  ServiceManager* sm = controller && controller->serviceManager ? controller->serviceManager.get() : ActiveServiceManager();
  if (!controller || !sm) return;
  controller->OnMapChange(*sm, nullptr, false);
  // Cleared after the call, because clearing it first would leave standing whatever the call sets.
  controller->isMapChangeEndDinner = false;
}

}  // namespace bistro
