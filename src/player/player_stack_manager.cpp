/*
 * Keeps two piles for the player, the inherited `stacks` on the back and `frontStacks` in front,
 * each with a marker shown when it is full. Front dishes come from the pool by name and are placed
 * by slot; filling either pile schedules its marker after a short delay, and a successful removal
 * hides it at once. The first front dish also switches on the animator's carry flag, which is
 * reached through the player's instance.
 */
#include "player/player_stack_manager.h"

#include "frame/pool.h"
#include "platform/present/animator.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(PlayerStackManager);

namespace {

// The lambda looks up the player when it is called, not when this constant is built, so it gives
// null while there is no player.
const Seam<PlayerCarry>::Provide kThePlayersCarrying{[]() -> PlayerCarry* {
  PlayerController* player = PlayerController::Instance();
  return player ? player->stackManager.get() : nullptr;
}};

// Shows `marker` above `top` (world position plus offset), or keeps it hidden
// when there is nothing to stand above.
void ShowMarkerAbove(GameObject* marker, GameObject* top, Vec3 offset) {
  // The marker is shown 0.3 s after the pile filled, and by then the pile may have been emptied,
  // which leaves no top object.
  if (!marker || !top) return;
  marker->SetActive(true);
  marker->SetPosition(top->position() + offset);
}

}  // namespace

void PlayerStackManager::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "playerStackCollectPeriod", playerStackCollectPeriod);
  Field(v, "stackCapacity", stackCapacity);
  Field(v, "frontStackCapacity", frontStackCapacity);
  Field(v, "collectedType", collectedType);
  Field(v, "frontCollectedType", frontCollectedType);
  Field(v, "maxObject", maxObject);
  Field(v, "frontMaxObject", frontMaxObject);
  Field(v, "maxObjectOffset", maxObjectOffset);
  Field(v, "frontMaxObjectOffset", frontMaxObjectOffset);
  Field(v, "frontStacks", frontStacks);
  Field(v, "frontStackTransform", frontStackTransform);
  Field(v, "PoolBasedSpaces", PoolBasedSpaces);
  Field(v, "PoolBasedCapacities", PoolBasedCapacities);
}

void PlayerStackManager::SetPoolCapacity() {
  TypedStack::SetPoolCapacity();
  // One food capacity for boxes on the back and dishes in front.
  ApplyPoolCapacity(PoolTypes::FoodBox, frontStackCapacity);
}

// The front capacity is stored first because SetPoolCapacity applies it to FoodBox: a foodValue of
// 4 reaches both. With no collected type there is no spacing to choose yet, so the rest is
// skipped. The back marker goes off because a pile that was full may have room again.
void PlayerStackManager::UpgradeCapacity(int trayValue, int foodValue) {
  TypedStack::UpgradeCapacity(trayValue, foodValue);
  frontStackCapacity = foodValue;
  if (collectedType == PoolTypes::None) return;
  SetPoolBasedSpaces();
  SetPoolCapacity();
  ActivateMaxObject(false);
}

// The last argument is ignored and the base is always told false. Capacity is asked after the item
// is added, so the item that takes the last slot schedules the marker.
GameObject* PlayerStackManager::AddStack(std::string_view stackName, Vec3 sourcePos, float jumpPower,
                                         bool hasAnimation, bool) {
  GameObject* obj = StackManager::AddStack(stackName, sourcePos, jumpPower, hasAnimation, false);
  if (!hasCapacity()) Invoke("ActivateMaxObjectDelayed", kMaxMarkerDelay, [this] { ActivateMaxObjectDelayed(); });
  return obj;
}

GameObject* PlayerStackManager::FrontParent() {
  GameObject* parent = frontStackTransform.get();
  return parent ? parent : &gameObject();
}

GameObject* PlayerStackManager::AddFrontStack(std::string_view stackName, Vec3 sourcePos, bool hasAnimation) {
  Pool* pool = Pool::Instance();
  if (!pool) return nullptr;
  GameObject* plate = pool->Get(stackName);
  if (!plate) return nullptr;
  // Taken before the dish is added, so it is the new dish's slot: with two dishes held, n is 2,
  // the third slot.
  int n = frontCount();
  // The giver sets the dish in this same frame, so the variant waits for it.
  StartCoroutine(FilledVariantAtEndOfFrame(plate));
  Place(*plate, *FrontParent(), frontStacks, layout().SlotOffset(n), sourcePos, hasAnimation);
  // Place has added the dish by now, so a count of 1 means the front pile was empty before.
  if (frontCount() == 1) SetCarry(true);
  // With a capacity of 3, the third dish makes 3 < 3 false and schedules the marker.
  if (!hasFrontCapacity())
    Invoke("ActivateFrontMaxObjectDelayed", kMaxMarkerDelay, [this] { ActivateFrontMaxObjectDelayed(); });
  HideInputVisual();
  return plate;
}

// Takes a reference and resolves it after the wait, because the plate may be gone by the end of
// the frame.
Routine PlayerStackManager::FilledVariantAtEndOfFrame(ObjRef plate) {
  co_await EndOfFrame();
  GameObject* p = plate.get();
  if (!p) co_return;
  if (auto* dish = p->GetComponent<PlateElementStackManager>()) ShowFilledVariant(*p, dish->plateType);
}

// Changes the top front dish alone; the other two arguments have no effect.
void PlayerStackManager::GiveNewFrontTypeToReadyFood(PoolTypes type, int, bool) { GiveDishTo(frontTop(), type); }

GameObject* PlayerStackManager::RemoveStack() {
  GameObject* obj = StackManager::RemoveStack();
  ActivateMaxObject(false);
  return obj;
}

// Leaves the carry flag as it is, even when the last dish goes, unlike FindLastFrontRemoveStack.
GameObject* PlayerStackManager::RemoveFrontStack() {
  ActivateFrontMaxObject(false);
  if (frontStacks.empty()) return nullptr;
  ObjRef last = frontStacks.back();
  frontStacks.pop_back();
  return last.get();
}

// Takes `match` out from anywhere in the pile. If it is null or not found, the result is null and
// the marker stays as it was. Afterwards the remaining items are set to their slots.
GameObject* PlayerStackManager::FindLastRemoveStack(GameObject* match) {
  if (!match || !RemoveAndSlide(stacks, *match)) return nullptr;
  ActivateMaxObject(false);
  ReorderStacks();
  return match;
}

GameObject* PlayerStackManager::FindLastFrontRemoveStack(GameObject* match) {
  if (!match || !RemoveAndSlide(frontStacks, *match)) return nullptr;
  ActivateFrontMaxObject(false);
  if (frontStacks.empty()) SetCarry(false);
  return match;
}

void PlayerStackManager::ReorderStacks() {
  StackLayout l = layout();
  // An entry whose object is gone is skipped but still counts as a slot, so the items above it
  // keep their height.
  for (std::size_t i = 0; i < stacks.size(); ++i)
    if (GameObject* o = stacks[i].get()) o->SetLocalPosition(l.SlotOffset(static_cast<int>(i)));
}

void PlayerStackManager::ReorderFrontStacks() {
  StackLayout l = layout();
  for (std::size_t i = 0; i < frontStacks.size(); ++i)
    if (GameObject* o = frontStacks[i].get()) o->SetLocalPosition(l.SlotOffset(static_cast<int>(i)));
}

void PlayerStackManager::ActivateMaxObject(bool activate) {
  GameObject* marker = maxObject.get();
  if (!marker) return;
  if (!activate) marker->SetActive(false);
  else ShowMarkerAbove(marker, top(), maxObjectOffset);
}

void PlayerStackManager::ActivateFrontMaxObject(bool activate) {
  GameObject* marker = frontMaxObject.get();
  if (!marker) return;
  if (!activate) marker->SetActive(false);
  else ShowMarkerAbove(marker, frontTop(), frontMaxObjectOffset);
}

void PlayerStackManager::SetCarry(bool carrying) {
  PlayerController* player = PlayerController::Instance();
  if (Animator* anim = player ? player->PlayerAnimator() : nullptr) anim->SetBool("is_carry", carrying);
}

}  // namespace bistro
