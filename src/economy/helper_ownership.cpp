/*
 * Brings the hired helper on and tells it whether this is a fresh purchase, then hides the zone
 * during the early tutorial.
 */
#include "economy/helper_ownership.h"

#include "economy/helper_hire.h"
#include "platform/core/component_registry.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(HelperOwnerShip);

void HelperOwnerShip::Describe(FieldVisitor& v) {
  Ownership::Describe(v);
  Field(v, "helperObj", helperObj);
}

void HelperOwnerShip::Hire(bool atPurchase) {
  GameObject* helper = helperObj.get();
  if (!helper) return;
  // The object comes on first, so the helper is already active when it hears of the hire.
  helper->SetActive(true);
  HelperHire::Tell(*helper, atPurchase);
}

// Hides the zone's own object, up to and including the last step without staff.
void HelperOwnerShip::HideDuringTutorial() {
  if (TutorialSteps::StoredStep() <= kLastTutorialStepWithoutStaff) gameObject().SetActive(false);
}

void HelperOwnerShip::OnSetOpen() {
  Hire(true);
  HideDuringTutorial();
}

void HelperOwnerShip::OnCheckOpen(bool opened) {
  if (opened) Hire(false);
  HideDuringTutorial();
}

}  // namespace bistro
