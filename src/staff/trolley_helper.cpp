/*
 * Keeps the pots of a trolley last in, first out. Pot k in addedPots belongs to slot k in
 * trolleyRenderers, so the length of the list tells which slot to show or hide next. Loading puts
 * the helper into its trolley pose, and removing the last pot ends it.
 */
#include "staff/trolley_helper.h"

#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/tween/local_jump.h"
#include "staff/helper.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrolleyHelper);

void TrolleyHelper::Describe(FieldVisitor& v) {
  Field(v, "helper", helper);
  Field(v, "capacity", capacity);
  Field(v, "trolleyRenderers", trolleyRenderers);
  Field(v, "addedPots", addedPots);
  Field(v, "localPotPos", localPotPos);
}

GameObject* TrolleyHelper::Slot(std::size_t k) const {
  return k < trolleyRenderers.size() ? trolleyRenderers[k].get() : nullptr;
}

void TrolleyHelper::AddPot(GameObject& pot) {
  std::size_t k = addedPots.size();
  GameObject* slot = Slot(k);
  if (!slot) {
    // The trolley upgraded past the slots its model has: the pot rides on
    // the trolley itself rather than nowhere.
    world().log.Error(gameObject().name() + ": no slot " + std::to_string(k) + " for a pot; it rides on the trolley");
    slot = &gameObject();
  }
  pot.SetParent(slot, true);
  slot->SetActive(true);
  JumpLocal(world().tweens, pot, localPotPos, kJumpHeight, kJumpTime);
  addedPots.emplace_back(&pot);
  if (Helper* h = helper.get()) h->SetTrolley(true);
}

GameObject* TrolleyHelper::RemovePot() {
  if (addedPots.empty()) return nullptr;
  GameObject* pot = addedPots.back().get();
  addedPots.pop_back();
  // After the pop the size is the index of the slot just freed: with three pots it drops to 2, and
  // slot 2 is hidden. A pot that rode on the trolley itself has no slot to hide.
  if (GameObject* slot = Slot(addedPots.size())) slot->SetActive(false);
  if (addedPots.empty())
    if (Helper* h = helper.get()) h->SetTrolley(false);
  return pot;
}

}  // namespace bistro
