/*
 * Switches on the tray pile or the tray station when its zone opens, both at the purchase and when
 * a start finds the zone already bought.
 */
#include "economy/tray_ownerships.h"

#include "platform/core/component_registry.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrayOwnership);
BISTRO_REGISTER_COMPONENT(TrayTakeOwnership);

void TrayOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "trayStackManager", trayStackManager);
}

void TrayTakeOwnership::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "trayTakeStackManager", trayTakeStackManager);
}

// Only a purchase ends the tutorial step; OnCheckOpen merely enables the station, so loading a
// bought zone leaves the tutorial alone.
void TrayTakeOwnership::OnSetOpen() {
  Enable(trayTakeStackManager);
  TutorialSteps::EndIfStep(kFirstPurchaseTutorialStep, true);
}

}  // namespace bistro
