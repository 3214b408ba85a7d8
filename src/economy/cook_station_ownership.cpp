/*
 * Turns an opened cook station into a working one and widens what customers can order. Both the
 * purchase and the check at start go through Register; mission reports and the gate belong to the
 * purchase alone.
 */
#include "economy/cook_station_ownership.h"

#include <algorithm>

#include "dining/orders/level_dining.h"
#include "dining/orders/service_manager.h"
#include "economy/mission_reports.h"
#include "economy/new_level_gate.h"
#include "economy/versus_orders.h"
#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CookStationOwnership);

void CookStationOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "takeSM", takeSM);
  Field(v, "cook", cook);
  Field(v, "dropSM", dropSM);
  Field(v, "missionID", missionID);
  Field(v, "shouldStartMission", shouldStartMission);
  Field(v, "newLevelOpening", newLevelOpening);
  Field(v, "serviceManager", serviceManager);
  Field(v, "isPvP", isPvP);
}

// The dish kind is read from the input, so without one the cook and output still come on but
// nothing becomes sellable. In versus the offer is capped at kMostVersusKinds: 2 becomes 3, and 3
// stays 3.
void CookStationOwnership::Register() {
  Enable(takeSM);
  Enable(cook);
  Enable(dropSM);
  CookStationTakeSM* input = takeSM.get();
  if (!input) return;
  if (isPvP) {
    if (VersusOrders* versus = Seam<VersusOrders>::Find()) {
      versus->AdjustOrderLists(input->type);
      versus->SetMaxOrderCount(std::min(versus->MaxOrderCount() + 1, kMostVersusKinds));
    }
  } else if (ServiceManager* orders = ActiveServiceManager()) {
    // A kind already sellable (a second station of it) widens nothing.
    if (orders->AdjustOrderLists(input->type)) orders->IncreaseMaxOrderCount();
  }
}

// The finished mission is reported before the next one starts. Versus stations stop after
// registering.
void CookStationOwnership::OnSetOpen() {
  Register();
  if (isPvP) return;
  if (MissionReports* missions = Seam<MissionReports>::Find()) {
    missions->MainMissionCompleted();
    if (shouldStartMission) missions->MainMissionStart();
  }
  if (NewLevelGate* gate = NewLevelGate::On(newLevelOpening.get()); gate && gate->ShouldOpenRequirementsUI())
    gate->OpenRequirementsUI();
}

}  // namespace bistro
