/*
 * Raises the stored tutorial step at Start, then waits a frame and activates the listed objects.
 * Finding a tutorial in the scene prevents either action.
 */
#include "frame/tutorial_unlock_stand_in.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/stored_keys.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TutorialUnlockStandIn);

void TutorialUnlockStandIn::Describe(FieldVisitor& v) {
  Field(v, "unlocks", unlocks);
  Field(v, "stepWithoutTutorial", stepWithoutTutorial);
}

void TutorialUnlockStandIn::Start() {
  // With stepWithoutTutorial at 7, a stored 3 becomes 7 and a stored 9 stays.
  if (stepWithoutTutorial > 0 && !TutorialSteps::Find() && TutorialSteps::StoredStep() < stepWithoutTutorial)
    world().store->SetInt(StoredKeys::kCurrentTutorial, stepWithoutTutorial);
  StartCoroutine(UnlockAfterFirstFrame());
}

Routine TutorialUnlockStandIn::UnlockAfterFirstFrame() {
  // What hides itself before its step does so at its first frame.
  co_await NextFrame();
  // Searched afresh, because the scene may have changed during the waited frame.
  if (TutorialSteps::Find()) co_return;
  for (const ObjRef& r : unlocks)
    if (GameObject* o = r.get()) o->SetActive(true);
}

}  // namespace bistro
