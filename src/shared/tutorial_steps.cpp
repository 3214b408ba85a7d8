/*
 * Finds the tutorial by walking the active scene depth first from its roots, and ends a step for
 * the station that owns it. The search runs afresh on each call, with nothing cached.
 */
#include "shared/tutorial_steps.h"

#include "platform/core/world.h"
#include "shared/stored_keys.h"

namespace bistro {

namespace {
TutorialSteps* FindBelow(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  for (const auto& c : o.components())
    if (c->enabled())
      if (auto* t = dynamic_cast<TutorialSteps*>(c.get())) return t;
  for (const GameObject* ch : o.children())
    if (TutorialSteps* t = FindBelow(*ch)) return t;
  return nullptr;
}
}  // namespace

TutorialSteps* TutorialSteps::Find() {
  for (const GameObject* root : world().scene.roots())
    if (TutorialSteps* t = FindBelow(*root)) return t;
  return nullptr;
}

int TutorialSteps::StoredStep() { return world().store->GetInt(StoredKeys::kCurrentTutorial, 0); }

void TutorialSteps::EndIfStep(int step, bool startNext) {
  // The stored step is compared first, so the scene is not walked for a step that isn't running.
  if (StoredStep() != step) return;
  if (TutorialSteps* t = Find()) t->EndTutorial(startNext);
}

}  // namespace bistro
