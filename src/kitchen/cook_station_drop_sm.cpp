/*
 * Holds a cook station's ready plates and hands them to whoever collects them. TakeStack adds a
 * plate for the cook, and each frame a collector stays in the zone feeds a transfer timer whose
 * callback gives out one plate. A handover does not pass on the plate object: the receiver's stack
 * gets a new plate of the same kind at the same position, and the old one returns to the pool.
 * Count changes are followed by CheckText, which keeps the text and full sign current.
 */
#include "kitchen/cook_station_drop_sm.h"

#include "shared/vip_visits.h"
#include "frame/pool.h"
#include "kitchen/station_capacity.h"
#include "kitchen/station_workers.h"
#include "shared/tutorial_steps.h"
#include "shared/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "stacks/helper_stack.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CookStationDropSM);

namespace {
constexpr int kVipTutorialStep = 14;
constexpr int kServeTutorialStep = 7;
}  // namespace

void CookStationDropSM::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "PvPPoint", PvPPoint);
  Field(v, "maxCapacity", maxCapacity);
  Field(v, "_maxCapacities", _maxCapacities);
  Field(v, "maxVisual", maxVisual);
  Field(v, "stackSkillType", stackSkillType);
  Field(v, "col", col);
  Field(v, "infoText", infoText);
  Field(v, "index", index);
  Field(v, "timeSinceLastStack", timer);
  Field(v, "pvpType", pvpType);
  Field(v, "maxVisualLocScale", maxVisualLocScale);
}

void CookStationDropSM::Start() {
  StackManager::Start();
  if (BoxCollider* zone = col.get()) zone->SetEnabled(true);
  CheckText();
  UpgradeStackCountStart();
  // The resting scale is recorded before a pop can use it; MaxVisualPop scales from this value and
  // returns to it.
  if (GameObject* sign = maxVisual.get()) maxVisualLocScale = sign->localScale();
}

// The level comes from the station's skill plus levelAhead: 0 at start, 1 from UpgradeStackCount.
// The display is refreshed because the same count may no longer be full.
void CookStationDropSM::ApplyCapacity(int levelAhead) {
  ReadLevelTable(_maxCapacities, SkillLevelFor(stackSkillType, levelAhead), maxCapacity, gameObject(),
                 "_maxCapacities");
  CheckText();
}

void CookStationDropSM::UpgradeStackCountStart() { ApplyCapacity(0); }
void CookStationDropSM::UpgradeStackCount() { ApplyCapacity(1); }

void CookStationDropSM::CheckText() { ShowStackCount(infoText.get(), maxVisual.get(), count(), maxCapacity); }

bool CookStationDropSM::Holds(const GameObject& plate) const {
  ObjRef ref = &plate;
  for (const ObjRef& s : stacks)
    if (s == ref) return true;
  return false;
}

GameObject* CookStationDropSM::TakeStack(FoodElementStackManager*, Vec3 pos) {
  // Refuses only above capacity: with maxCapacity 4, a count of 4 still accepts a plate and 5 does
  // not. The cook's outputFull already holds new items back at 4.
  if (count() > maxCapacity) return nullptr;
  GameObject* plate = AddStack(PoolTypeName(PoolTypes::PlateReady), pos, kJumpPower, true, false);
  if (plate) GiveNewTypeToReadyFood(index, 0, false);
  CheckText();
  return plate;
}

void CookStationDropSM::MaxVisualPop() {
  GameObject* sign = maxVisual.get();
  if (!sign) return;
  Tweens& tw = world().tweens;
  // Ends a pop still running, so two sequences do not fight over the scale. Both steps use the
  // recorded scale, so repeated pops do not add up.
  tw.KillTweensOf(*sign);
  Tween pop = tw.Sequence();
  pop.Append(tw.Scale(*sign, maxVisualLocScale * kPopScale, kPopHalf));
  pop.Append(tw.Scale(*sign, maxVisualLocScale, kPopHalf));
}

void CookStationDropSM::OnTriggerFrameStay(Collider& other) {
  GameObject& body = other.gameObject();
  const TransferRule* rule = TransferTimer::Recognise(kCollectors, body);
  if (!rule) return;
  if (rule->tag == Tags::kPlayer) {
    PlayerController* pc = PlayerController::Instance();
    PlayerStackManager* carry = pc ? pc->stackManager.get() : nullptr;
    if (!carry) return;
    // The timer is passed true whatever the player carries; room in his stack is tested in
    // GiveToPlayer.
    timer.Stay(*rule, {.carrier = carry->playerStackCollectPeriod}, true, [this] { return GiveToPlayer(); });
    return;
  }
  // The opponent is served only the plates of the line it works, and only on
  // its way to collect; otherwise its stay does not even run the timer.
  CookStationOpponent* opponent = WorkerRef<CookStationOpponent>::Find(body).get();
  HelperStack* front = opponent ? opponent->FrontStack() : nullptr;
  if (!front || opponent->GetFoodTypeReal() != pvpType || !opponent->isGoingToCookOutput()) return;
  timer.Stay(*rule, {.carrier = front->playerStackCollectPeriod}, front->hasCapacity(),
             [this, front] { return GiveToOpponent(*front); });
}

bool CookStationDropSM::GiveToPlayer() {
  PlayerController* pc = PlayerController::Instance();
  PlayerStackManager* carry = pc ? pc->stackManager.get() : nullptr;
  Pool* pool = Pool::Instance();
  // Tested before RemoveStack, because a plate taken off the output with no room or pool to
  // receive it would be lost.
  if (!carry || !pool || !carry->hasFrontCapacity()) return false;
  GameObject* plate = RemoveStack();
  if (!plate) return false;
  world().haptics.Pulse(HapticPulse::Light);
  auto* dish = plate->GetComponent<PlateElementStackManager>();
  // Read before the plate goes back to the pool; a plate without the component counts as this
  // station's own kind.
  PoolTypes kind = dish ? dish->plateType : index;
  carry->frontCollectedType = PoolTypes::FoodBox;
  if (carry->AddFrontStack(PoolTypeName(PoolTypes::PlateReady), plate->position(), true))
    carry->GiveNewFrontTypeToReadyFood(kind, 0, false);
  pool->SendBack(plate);
  if (TutorialSteps::StoredStep() == kCollectTutorialStep) {
    if (TutorialSteps* tutorial = TutorialSteps::Find()) {
      // The collect step is closed before the next one starts: step 14 when the VIP call count is
      // exactly 1, otherwise step 7.
      tutorial->EndTutorial(false);
      tutorial->StartTutorial(VipCallCount() == 1 ? kVipTutorialStep : kServeTutorialStep, true);
    }
  }
  CheckText();
  return true;
}

// Does not test for room itself; OnTriggerFrameStay passes the front stack's hasCapacity to the
// timer instead.
bool CookStationDropSM::GiveToOpponent(HelperStack& front) {
  Pool* pool = Pool::Instance();
  if (!pool) return false;
  GameObject* plate = RemoveStack();
  if (!plate) return false;
  auto* dish = plate->GetComponent<PlateElementStackManager>();
  PoolTypes kind = dish ? dish->plateType : index;
  front.collectedType = PoolTypes::FoodBox;
  if (front.AddFrontStackPvP(PoolTypeName(PoolTypes::PlateReady), plate->position(), true))
    front.GiveNewFrontTypeToReadyFoodPvP(kind, 0, false);
  pool->SendBack(plate);
  CheckText();
  return true;
}

}  // namespace bistro
