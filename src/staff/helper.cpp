/*
 * Runs a staff member as a chain of walks and waits. Starting a collect, drop or trash leg raises
 * its flag and sends the agent off; Update watches for the arrival and raises progressing. From
 * then on ProgressCheck runs each frame until the stack or trolley allows the next leg, lowers
 * both flags and starts it. Food helpers enter through GetRecipeCR, which picks the pot and the
 * first crate, and return to it after a trip to the trash.
 */
#include "staff/helper.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/present/animator.h"
#include "frame/pool.h"
#include "staff/helper_system.h"
#include "staff/trolley_helper.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Helper);

void Helper::Describe(FieldVisitor& v) {
  Field(v, "helperAnimator", helperAnimator);
  Field(v, "helperAgent", helperAgent);
  Field(v, "stackManager", stackManager);
  Field(v, "trolleyHelper", trolleyHelper);
  Field(v, "helperSpeed", helperSpeed);
  Field(v, "recipe", recipe);
  Field(v, "trayHelper", trayHelper);
  Field(v, "foodHelper", foodHelper);
  Field(v, "dishHelper", dishHelper);
  Field(v, "potHelper", potHelper);
  Field(v, "cookHelper", cookHelper);
  Field(v, "basePos", basePos);
  Field(v, "collectPos", collectPos);
  Field(v, "dropPos", dropPos);
  Field(v, "trashPos", trashPos);
  Field(v, "progressing", progressing);
  Field(v, "is_Collect", is_Collect);
  Field(v, "is_Drop", is_Drop);
  Field(v, "is_Trash", is_Trash);
  Field(v, "is_Base", is_Base);
  Field(v, "neededFoods", neededFoods);
  Field(v, "neededFoodsCount", neededFoodsCount);
  Field(v, "animSpeed", animSpeed);
  Field(v, "activePot", activePot);
  Field(v, "isBackward", isBackward);
}

// The start is delayed, and OnDisable cancels it, so a helper switched off within that second does
// not set out.
void Helper::OnEnable() { Invoke("StartWorking", kStartDelay, [this] { StartWorking(); }); }

void Helper::OnDisable() {
  StopAllCoroutines();
  CancelInvoke();
}

void Helper::StartWorking() {
  SetAgentEnabled(true);
  // Only a tray helper sets off by itself; the other kinds need a call to GetRecipe or one of the
  // StartGoTo methods.
  if (trayHelper) StartGoToCollect();
}

void Helper::SetAgentEnabled(bool on) {
  if (NavMeshAgent* agent = helperAgent.get()) agent->SetEnabled(on);
}

bool Helper::agentEnabled() const {
  NavMeshAgent* agent = helperAgent.get();
  return agent && agent->enabled();
}

bool Helper::trolleyHasPot() const {
  TrolleyHelper* trolley = trolleyHelper.get();
  return trolley && trolley->hasPot();
}

Animator* Helper::CookingAnimator() { return helperAnimator.get(); }

PotTrolley* Helper::PushedTrolley() { return trolleyHelper.get(); }

bool Helper::WantsFood(PoolTypes food) const {
  return std::find(neededFoods.begin(), neededFoods.end(), food) != neededFoods.end();
}

// ------------------------------------------------------------------ trips

void Helper::StartGoToCollect() { StartCoroutine(GoToCollect()); }
void Helper::StartGoToDrop() { StartCoroutine(GoToDrop()); }
void Helper::StartGoToTrash() { StartCoroutine(GoToTrash()); }
void Helper::StartGoToBase() { StartCoroutine(GoToBase()); }

void Helper::Walk(const ObjRef& point) {
  NavMeshAgent* agent = helperAgent.get();
  // Set on each walk, so a helperSpeed changed by an upgrade takes hold at the next leg. Without a
  // target the agent is given no new destination.
  if (agent) agent->speed = helperSpeed;
  if (Animator* anim = helperAnimator.get()) anim->SetFloat("speed", kWalkAnimSpeed);
  GameObject* target = point.get();
  if (agent && target) agent->SetDestination(target->position());
}

Routine Helper::GoToCollect() {
  is_Collect = true;
  if (potHelper) {
    // A pot helper first waits for a pot whose food is ready.
    while (!collectPos.get()) {
      // While the trolley still carries a pot, no further one is looked for. A null answer from
      // the roster means none is ready, and the loop asks again after kWaitReady.
      if (!trolleyHasPot())
        if (HelperSystem* roster = HelperSystem::instance.get()) collectPos = roster->ReturnReadyPos();
      // A point found on this pass is used at once, without another pause.
      if (collectPos.get()) break;
      co_await Seconds(kWaitReady);
    }
    SetAgentEnabled(true);
  }
  Walk(collectPos);
}

Routine Helper::GoToDrop() {
  is_Drop = true;
  Walk(dropPos);
  co_return;
}

Routine Helper::GoToTrash() {
  is_Trash = true;
  Walk(trashPos);
  co_return;
}

// Raises no leg flag, so with the others down ProgressCheck has nothing to finish on arrival and
// the helper stays there.
Routine Helper::GoToBase() {
  Walk(basePos);
  co_return;
}

// ------------------------------------------------------------------ every frame

void Helper::Update() {
  // Once arrived, distance no longer matters: progressing stays up until ProgressCheck starts
  // another leg.
  if (progressing) {
    ProgressCheck();
    return;
  }
  // agentEnabled is also false without an agent, so the pointer taken below needs no null check.
  if (cookHelper || !agentEnabled()) return;
  NavMeshAgent* agent = helperAgent.get();
  // Until the agent stands on the surface its walk is not planned yet, and a
  // remaining distance of nothing says nothing about where it is. A walk the
  // agent has ended is an arrival too: crowded or against an edge it may stop
  // a little further off than the arrival distance, and would wait there for
  // ever.
  if (!agent->isOnNavMesh()) return;
  // Still under way only while both hold: with 0.5 left and a path it walks on; with 0.15 left, or
  // with the path gone, it has arrived.
  if (agent->remainingDistance() >= kArrivalDistance && agent->hasPath()) return;
  if (Animator* anim = helperAnimator.get()) anim->SetFloat("speed", kWalkAnimSpeed);
  progressing = true;
}

void Helper::ProgressCheck() {
  HelperStack* stack = stackManager.get();
  if (is_Collect) {
    // A pot helper is judged by its trolley, not its stack, and one pot is enough to leave even if
    // the trolley has room for more.
    if (potHelper && trolleyHasPot()) {
      SetAgentEnabled(true);
      is_Collect = false;
      progressing = false;
      StartGoToDrop();
      return;
    }
    if (!stack || stack->hasCapacity()) return;  // the station fills it
    is_Collect = false;
    progressing = false;
    bool lastOutOfRecipe = false;
    // FoodHelperNewPos has already moved the count past the food being fetched, so that food is at
    // count - 1: with a count of 3, index 2. LoadRecipe replaces recipe but leaves older entries
    // in neededFoods, so the load may be of a kind the current recipe lacks; it then goes to the
    // trash.
    if (foodHelper && neededFoodsCount > 0 && neededFoodsCount <= static_cast<int>(neededFoods.size())) {
      PoolTypes last = neededFoods[static_cast<std::size_t>(neededFoodsCount - 1)];
      lastOutOfRecipe = std::find(recipe.begin(), recipe.end(), last) == recipe.end();
    }
    if (lastOutOfRecipe) StartGoToTrash();
    else StartGoToDrop();
    return;
  }
  if (is_Drop) {
    if (potHelper) {
      is_Drop = false;
      SetAgentEnabled(true);
      progressing = false;
      // Clearing the old point makes GoToCollect ask the roster for a ready pot instead of walking
      // back to the last one.
      collectPos = nullptr;
      StartGoToCollect();
      return;
    }
    if (foodHelper) {
      // If the pot's food is ready before the load is handed over, the helper sends its boxes to
      // the pool itself, one RemoveFood call per frame, and so does not depend on the pot to empty
      // its stack.
      HelperPot* pot = activePot.get() ? HelperPot::On(*activePot.get()) : nullptr;
      if (pot && pot->foodReady()) RemoveFood();
    }
    if (stack && stack->hasStack()) return;  // the station empties it
    is_Drop = false;
    SetAgentEnabled(true);
    progressing = false;
    // Must come before StartGoToCollect, which walks to whatever collectPos holds.
    if (foodHelper) FoodHelperNewPos();
    StartGoToCollect();
    return;
  }
  if (is_Trash) {
    if (stack && stack->hasStack()) return;
    is_Trash = false;
    SetAgentEnabled(true);
    progressing = false;
    // After the trash the helper starts over with a fresh recipe and a newly chosen pot, rather
    // than going on to the next food on its old list.
    StartCoroutine(GetRecipeCR());
  }
}

// ------------------------------------------------------------------ food helper

void Helper::GetRecipe() { StartCoroutine(GetRecipeCR()); }

Routine Helper::GetRecipeCR() {
  // With the list emptied before the pause, WantsFood answers no for every kind until LoadRecipe
  // fills it again.
  neededFoods.clear();
  neededFoodsCount = 0;
  RemoveFood();
  co_await Seconds(kRecipeDelay);
  LoadRecipe();
  FoodHelperNewPos();
  HelperSystem* roster = HelperSystem::instance.get();
  HelperPot* pot = roster ? roster->GetActivePotPoint() : nullptr;
  // The pot is known here only by its HelperPot interface, so the cast crosses to its Component
  // side to reach the object. A class that implements HelperPot must therefore also be a
  // Component.
  activePot = pot ? &dynamic_cast<Component*>(pot)->gameObject() : nullptr;
  dropPos = pot ? pot->helperPoint() : nullptr;
  StartGoToCollect();
}

void Helper::LoadRecipe() {
  HelperSystem* roster = HelperSystem::instance.get();
  if (!roster) {
    recipe.clear();
    return;
  }
  recipe = roster->NewRecipe();
  // Appended, not replaced, so neededFoodsCount stays valid as an index: after 3 foods fetched and
  // 3 more loaded, the next one is at index 3.
  neededFoods.insert(neededFoods.end(), recipe.begin(), recipe.end());
}

void Helper::FoodHelperNewPos() {
  // At the end of the list the recipe is loaded again and the round repeats. If nothing was added,
  // the count is still at the end and the check below stops the helper.
  if (neededFoodsCount >= static_cast<int>(neededFoods.size())) LoadRecipe();
  HelperSystem* roster = HelperSystem::instance.get();
  // Without a day's recipe there is nothing to fetch: the helper stays.
  if (!roster || neededFoodsCount >= static_cast<int>(neededFoods.size())) {
    collectPos = nullptr;
    return;
  }
  collectPos = roster->GetNeededFood(neededFoods[static_cast<std::size_t>(neededFoodsCount)]);
  ++neededFoodsCount;
}

void Helper::RemoveFood() {
  HelperStack* stack = stackManager.get();
  if (!stack) return;
  GameObject* box = stack->RemoveStack();
  if (!box) return;
  if (Pool* pool = Pool::Instance()) pool->SendBack(box);
}

// ------------------------------------------------------------------ poses

void Helper::OnFireStarted() {
  if (Animator* anim = helperAnimator.get()) {
    anim->SetBool("Fire", true);
    anim->SetTrigger("FireTrigger");
  }
  // The step here and the one in OnFireEnded are equal and opposite, -1.4 and then 1.4 along local
  // x, so a completed pair cancels out.
  StepAside(-kFireStep);
}

void Helper::OnFireEnded() {
  if (Animator* anim = helperAnimator.get()) anim->SetBool("Fire", false);
  StepAside(kFireStep);
}

void Helper::StepAside(float dx) {
  // The agent would hold the body where it stands: it lets go for the step
  // and takes the body up again where the step ends.
  NavMeshAgent* agent = helperAgent.get();
  // Remembered so that an agent that was already off is not switched on when the step ends.
  bool onAgent = agent && agent->enabled();
  if (onAgent) agent->SetEnabled(false);
  GameObject& self = gameObject();
  // The callback runs after this call has returned, so it goes through a Ref and checks that the
  // helper still exists.
  Ref<Helper> me = this;
  world().tweens.LocalMove(self, self.localPosition() + Vec3{dx, 0, 0}, kFireStepTime).OnComplete([me, onAgent] {
    if (Helper* h = me.get(); h && onAgent) h->SetAgentEnabled(true);
  });
}

void Helper::SetTrolley(bool isTrolley) {
  // Recorded before the animator check, so the state is kept even for a helper without one.
  isBackward = isTrolley;
  Animator* anim = helperAnimator.get();
  if (!anim) return;
  anim->SetBool("is_Trolley", isTrolley);
  anim->gameObject().SetLocalEulerAngles(Vec3{0, isTrolley ? 180.0f : 0.0f, 0});
  anim->SetLayerWeight(1, isTrolley ? 1.0f : 0.0f);
}

}  // namespace bistro
