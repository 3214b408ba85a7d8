/*
 * Fills the station's input stack with food boxes through one of two coroutines. In the normal
 * kitchen the player entering the zone starts TakeFromPlayer, which trades accepted boxes from the
 * carry stack for boxes on this one, until the input is full or nothing carried matches. With
 * isPvP set, SelfFill adds boxes of the station's own type and no player is involved. Both loops
 * check isStop before each box and refresh the count text after it.
 */
#include "kitchen/cook_station_take_sm.h"

#include "frame/pool.h"
#include "kitchen/station_capacity.h"
#include "shared/tutorial_steps.h"
#include "shared/tags.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(CookStationTakeSM);

void CookStationTakeSM::Describe(FieldVisitor& v) {
  StackManager::Describe(v);
  Field(v, "maxCapacity", maxCapacity);
  Field(v, "_maxCapacities", _maxCapacities);
  Field(v, "maxVisual", maxVisual);
  Field(v, "stackSkillType", stackSkillType);
  Field(v, "col", col);
  Field(v, "types", types);
  Field(v, "infoText", infoText);
  Field(v, "type", type);
  Field(v, "takePeriod", takePeriod);
  Field(v, "isStop", isStop);
  Field(v, "isPvP", isPvP);
  Field(v, "wait_04", fullPollPeriod);
}

void CookStationTakeSM::Start() {
  StackManager::Start();
  if (isPvP) {
    // The versus input keeps its authored capacity and fills itself.
    StartCoroutine(SelfFill());
    return;
  }
  // Stays set until OnTriggerEnter clears it; TakeFromPlayer quits at its first check while it is
  // true.
  isStop = true;
  if (BoxCollider* zone = col.get()) zone->SetEnabled(true);
  CheckText();
  UpgradeStackCountStart();
}

void CookStationTakeSM::OnEnable() {
  // The first enabling is served by Start, once the pool is there.
  if (isPvP && started()) StartCoroutine(SelfFill());
}

// OnEnable restarts only the self-fill; an interrupted delivery waits for the player to enter the
// zone again.
void CookStationTakeSM::OnDisable() { StopAllCoroutines(); }

void CookStationTakeSM::ApplyCapacity(int levelAhead) {
  ReadLevelTable(_maxCapacities, SkillLevelFor(stackSkillType, levelAhead), maxCapacity, gameObject(),
                 "_maxCapacities");
  CheckText();
}

void CookStationTakeSM::UpgradeStackCountStart() { ApplyCapacity(0); }
void CookStationTakeSM::UpgradeStackCount() { ApplyCapacity(1); }

void CookStationTakeSM::CheckText() { ShowStackCount(infoText.get(), maxVisual.get(), count(), maxCapacity); }

// Foods are matched by their PoolTypes name, so an entry must be spelled exactly like it; an empty
// list accepts nothing.
bool CookStationTakeSM::Accepts(PoolTypes food) const {
  std::string_view name = PoolTypeName(food);
  for (const std::string& t : types)
    if (t == name) return true;
  return false;
}

// Walks from the back, where the top of the stack is. Carrying a Meat box, a Hamburger box and
// then a plate, a station that takes Meat passes over the plate and the Hamburger box and returns
// the Meat box.
GameObject* CookStationTakeSM::RecipePredicate(const std::vector<ObjRef>& foodObj) const {
  for (auto it = foodObj.rbegin(); it != foodObj.rend(); ++it) {
    GameObject* o = it->get();
    if (!o || !o->CompareTag(Tags::kFoodBox)) continue;
    auto* food = o->GetComponent<FoodElementStackManager>();
    if (food && Accepts(food->foodType)) return o;
  }
  return nullptr;
}

void CookStationTakeSM::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kPlayer)) return;
  PlayerController* pc = PlayerController::Instance();
  PlayerStackManager* carry = pc ? pc->stackManager.get() : nullptr;
  if (!carry || !carry->hasStack()) return;
  isStop = false;
  // Leaving the zone does not end it: it runs until full or out of matches.
  StartCoroutine(TakeFromPlayer());
}

Routine CookStationTakeSM::TakeFromPlayer() {
  for (;;) {
    // Tested before a box leaves the carry stack, so a full input costs the player nothing: with a
    // capacity of 8, the ninth box stays in hand.
    if (count() >= maxCapacity || isStop) co_return;
    PlayerController* pc = PlayerController::Instance();
    PlayerStackManager* carry = pc ? pc->stackManager.get() : nullptr;
    Pool* pool = Pool::Instance();
    if (!carry || !pool) co_return;
    GameObject* box = carry->FindLastRemoveStack(RecipePredicate(carry->stacks));
    if (!box) co_return;
    world().haptics.Pulse(HapticPulse::Light);
    // Position and food kind are read before SendBack, because a box back in the pool may be
    // reused for something else.
    Vec3 from = box->position();
    auto* food = box->GetComponent<FoodElementStackManager>();
    PoolTypes kind = food ? food->foodType : PoolTypes::None;
    pool->SendBack(box);
    if (AddStack(PoolTypeName(PoolTypes::FoodBox), from, kJumpPower, true, false)) GiveNewTypeToFoodBox(kind);
    CheckText();
    TutorialSteps::EndIfStep(kDeliveryTutorialStep, true);
    co_await Seconds(takePeriod);
  }
}

Routine CookStationTakeSM::SelfFill() {
  for (;;) {
    if (isStop) co_return;
    Pool* pool = Pool::Instance();
    GameObject* box = pool ? pool->Get(PoolTypes::FoodBox) : nullptr;
    // Ends the fill altogether instead of retrying; the next enabling starts it again.
    if (!box) co_return;
    world().haptics.Pulse(HapticPulse::Light);
    // Read before the new box is added, so that box jumps from the previous top, or from the
    // station itself when the stack is empty.
    GameObject* last = top();
    Vec3 from = last ? last->position() : gameObject().position();
    AddStackObject(*box, from, kJumpPower, true, false);
    GiveNewTypeToFoodBox(type);
    CheckText();
    // The limit is a multiple of the capacity: at capacity 8 and factor 10, filling pauses at 80
    // boxes and the count is polled every fullPollPeriod until it changes.
    co_await Seconds(kSelfFillPeriod);
    while (count() == kSelfFillFactor * maxCapacity) co_await Seconds(fullPollPeriod);
  }
}

}  // namespace bistro
