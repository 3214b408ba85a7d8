/*
 * Registers counters before kinds, in list order, skipping empty references, and does nothing
 * without an order manager.
 */
#include "dining/orders/opened_at_start.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(OpenedAtStart);

void OpenedAtStart::Describe(FieldVisitor& v) {
  Field(v, "serviceManager", serviceManager);
  Field(v, "counters", counters);
  Field(v, "kinds", kinds);
}

void OpenedAtStart::Start() {
  ServiceManager* orders = serviceManager.get();
  if (!orders) return;
  for (const Ref<ServiceAreaSM>& ref : counters)
    if (ServiceAreaSM* counter = ref.get()) orders->AdjustServiceAreaLists(*counter);
  // The offer grows only after a successful registration, so listing a kind twice raises it once.
  for (PoolTypes kind : kinds)
    if (orders->AdjustOrderLists(kind)) orders->IncreaseMaxOrderCount();
}

}  // namespace bistro
