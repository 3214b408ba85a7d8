#pragma once
// The purchase zone of a service counter. Buying it (or finding it bought)
// switches the counter on and registers it with the level's order manager,
// or the versus one in the arena. Each counter zone also carries the entry
// path that passes its counter: whenever the zone first comes on, bought or
// not, that path becomes the level's entry path and the money area moves to
// its side.
#include "dining/counters/service_area_sm.h"
#include "economy/ownership.h"

namespace bistro {

class ServiceAreaOwnership : public Ownership {
  BISTRO_COMPONENT(ServiceAreaOwnership)

 public:
  Ref<ServiceAreaSM> serviceAreaSM;
  ObjRef path;
  bool isMoneyAreaRight = false;
  bool isPvP = false;

  void Describe(FieldVisitor& v) override;
  void CheckOpen() override;
  void OnSetOpen() override { Register(); }
  void OnCheckOpen(bool opened) override {
    if (opened) Register();
  }

 private:
  void Register();
};

}  // namespace bistro
