/*
 * Adapts the general stack to someone who carries one kind at a time. Both ways of removing an
 * object clear collectedType once the list is empty, so the next load may be of another kind. The
 * versus front stack shares the same list but has its own way of adding.
 */
#include "stacks/helper_stack.h"

#include "frame/pool.h"
#include "platform/present/animator.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(HelperStack);

void HelperStack::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "playerStackCollectPeriod", playerStackCollectPeriod);
  Field(v, "stackCapacity", stackCapacity);
  Field(v, "collectedType", collectedType);
  Field(v, "PoolBasedSpaces", PoolBasedSpaces);
  Field(v, "PoolBasedCapacities", PoolBasedCapacities);
  Field(v, "carrierAnimator", carrierAnimator);
}

// The caller's last two arguments are ignored; the base always gets true and false.
GameObject* HelperStack::AddStack(std::string_view stackName, Vec3 sourcePos, float jumpPower, bool, bool) {
  return StackManager::AddStack(stackName, sourcePos, jumpPower, true, false);
}

GameObject* HelperStack::RemoveStack() {
  GameObject* obj = StackManager::RemoveStack();
  if (stacks.empty()) collectedType = PoolTypes::None;
  return obj;
}

// Takes out a given object from anywhere in the stack, and those above it slide down. Returns
// null, with nothing changed, when it isn't there.
GameObject* HelperStack::FindLastRemoveStack(GameObject* match) {
  if (!match || !RemoveAndSlide(stacks, *match)) return nullptr;
  if (stacks.empty()) collectedType = PoolTypes::None;
  return match;
}

GameObject* HelperStack::AddFrontStackPvP(std::string_view stackName, Vec3 sourcePos, bool hasAnimation) {
  Pool* pool = Pool::Instance();
  if (!pool) return nullptr;
  GameObject* obj = pool->Get(stackName);
  if (!obj) return nullptr;
  // Calls Place directly instead of the base AddStack, which would use SlotPosition and fire
  // OnStackAdded.
  Place(*obj, gameObject(), stacks, layout().SlotOffset(count()), sourcePos, hasAnimation);
  HideInputVisual();
  // Place has already added the plate, so a count of 1 means this was the first.
  if (count() == 1) {
    Animator* anim = carrierAnimator ? carrierAnimator.get() : GetComponentInParent<Animator>();
    if (anim) anim->SetBool("is_carry", true);
  }
  return obj;
}

void HelperStack::GiveNewFrontTypeToReadyFoodPvP(PoolTypes type, int, bool) { GiveDishTo(top(), type); }

}  // namespace bistro
