#pragma once
// Stands in for the purchase zones of counters and cook stations until they
// exist: at its first frame it registers the listed counters, then the listed
// kinds (each followed by the raise of the offer), with the level's order
// manager, as bought zones do when the level starts.
#include <vector>

#include "dining/counters/service_area_sm.h"
#include "dining/orders/service_manager.h"

namespace bistro {

class OpenedAtStart : public Component {
  BISTRO_COMPONENT(OpenedAtStart)

 public:
  Ref<ServiceManager> serviceManager;
  std::vector<Ref<ServiceAreaSM>> counters;
  std::vector<PoolTypes> kinds;

  void Describe(FieldVisitor& v) override;
  void Start() override;
};

}  // namespace bistro
