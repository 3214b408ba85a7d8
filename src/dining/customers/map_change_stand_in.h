#pragma once
// Stands in for the level map's city change until the level map exists: when
// its object is switched on (a script's `activate`), the player leaves the
// level: the level's controller sends its customers back and ends the dinner
// as a city change does, and the flag is cleared again as the level map
// clears it.
#include "platform/core/scene.h"

namespace bistro {

class CostumerControllerV;

class MapChangeStandIn : public Component {
  BISTRO_COMPONENT(MapChangeStandIn)

 public:
  Ref<CostumerControllerV> customerController;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace bistro
