/*
 * Registers the salad counter and hooks the tutorial's serving step into the moment after each
 * counted dish.
 */
#include "dining/counters/salad_service_stack_manager.h"

#include "platform/core/component_registry.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SaladServiceStackManager);

void SaladServiceStackManager::AfterDish() { TutorialSteps::EndIfStep(kServeTutorialStep, true); }

}  // namespace bistro
