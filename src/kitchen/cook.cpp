/*
 * Runs a cook station from a worker entering the zone to the plate on the output. Trigger entry
 * starts a sequence for a helper, an opponent or the player, and the helper's and player's
 * sequences go through WorkingFrame, which waits for its conditions, takes one box and awaits
 * CookItem before looping. The box in process is shared state in currentObject, with canCut false
 * while it is being worked and currentTicket_ naming its chain. Leaving or disabling the station
 * gives that box back to the pool and stops the coroutines, so code resuming after a wait must
 * read currentObject again.
 */
#include "kitchen/cook.h"

#include "frame/pool.h"
#include "kitchen/cook_motion.h"
#include "kitchen/cook_station_drop_sm.h"
#include "kitchen/cook_station_take_sm.h"
#include "kitchen/station_capacity.h"
#include "shared/tutorial_steps.h"
#include "shared/tags.h"
#include "platform/present/animator.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Cook);

namespace {

constexpr float kHapticStrength = 0.2f;
constexpr float kHapticDuration = 0.2f;
// Counted from the start of the first pulse: it lasts from 0 to 0.2 s, and the second runs from
// 0.3 to 0.5 s, leaving a gap of 0.1 s.
constexpr float kHapticRepeatDelay = 0.3f;

// The upper-body working layers; a single-layer variant uses its own.
constexpr int kWorkLayerA = 2;
constexpr int kWorkLayerB = 3;
constexpr int kSingleWorkLayer = 4;

void SetWorkLayers(Animator& a, float weight) {
  a.SetLayerWeight(kWorkLayerA, weight);
  a.SetLayerWeight(kWorkLayerB, weight);
}

}  // namespace

void Cook::Describe(FieldVisitor& v) {
  Field(v, "cookStationTake", cookStationTake);
  Field(v, "cookStationDrop", cookStationDrop);
  Field(v, "cuttingPosition", cuttingPosition);
  Field(v, "cookVar", cookVar);
  Field(v, "currentObject", currentObject);
  Field(v, "isHelperInside", isHelperInside);
  Field(v, "col", col);
  Field(v, "fireObject", fireObject);
  Field(v, "cutSkillType", cutSkillType);
  Field(v, "cutTimes", cutTimes);
  Field(v, "cutTime", cutTime);
  Field(v, "isStop", isStop);
  Field(v, "canCut", canCut);
}

void Cook::Start() {
  if (BoxCollider* zone = col.get()) zone->SetEnabled(true);
  UpgradeCookSpeed(SkillLevelFor(cutSkillType, 0));
}

// Before Start has run this does nothing, and Start itself opens the zone.
void Cook::OnEnable() {
  // A station opened by its purchase zone starts hearing its zone now. So
  // does one a helper had taken over: disabling stopped the helper's work,
  // and the helper still standing there enters again and takes it up.
  if (started())
    if (BoxCollider* zone = col.get()) zone->SetEnabled(true);
}

// Coroutines stop before the item is released, so no sequence can resume and deliver a plate for a
// box already given up.
void Cook::OnDisable() {
  StopAllCoroutines();
  if (BoxCollider* zone = col.get()) zone->SetEnabled(false);
  if (currentObject) {
    // The item is given up: it must not come back a second time, and the
    // player must be able to start a new one once the station is back.
    canCut = true;
    ReleaseCurrentObject();
  }
}

void Cook::UpgradeCookSpeed(int level) { ReadLevelTable(cutTimes, level, cutTime, gameObject(), "cutTimes"); }

bool Cook::fireShown() const {
  GameObject* fire = fireObject.get();
  return fire && fire->activeSelf();
}

// False as well when the plate object is gone or the station has no output.
bool Cook::plateOnOutput(const ObjRef& plate) const {
  GameObject* p = plate.get();
  CookStationDropSM* out = cookStationDrop.get();
  return p && out && out->Holds(*p);
}

bool Cook::playerWorkable() const {
  for (std::string_view n : kPlayerStationNames)
    if (gameObject().name() == n) return true;
  return false;
}

bool Cook::inputHasBox() const {
  CookStationTakeSM* in = cookStationTake.get();
  return in && in->hasStack();
}

// Full from exactly maxCapacity upwards: with room for 4, the fourth plate makes it full. A
// station without an output counts as not full, so work goes on there and Deliver returns null.
bool Cook::outputFull() const {
  CookStationDropSM* out = cookStationDrop.get();
  return out && out->count() >= out->maxCapacity;
}

// ------------------------------------------------------------------ zone

void Cook::OnTriggerEnter(Collider& other) {
  GameObject& body = other.gameObject();
  if (body.CompareTag(Tags::kCookHelper)) {
    // The helper stays for good: the zone goes quiet, and its work never stops.
    if (BoxCollider* zone = col.get()) zone->SetEnabled(false);
    StartCoroutine(StartCuttingCR(false, WorkerRef<CookStationHelper>::Find(body), nullptr));
    isHelperInside = true;
    return;
  }
  if (body.CompareTag(Tags::kPvPPlayer)) {
    // Set before the sequence starts, because the opponent animation methods read opponent_
    // instead of taking the worker as an argument.
    opponent_ = WorkerRef<CookStationOpponent>::Find(body);
    StartCoroutine(StartCuttingPvP());
    isHelperInside = true;
    return;
  }
  // The input is tested at entry only: a player who walks into an empty station starts no sequence
  // and has to enter again once a box is there.
  if (!body.CompareTag(Tags::kPlayer) || isHelperInside || !playerWorkable() || !inputHasBox()) return;
  if (PlayerController* pc = PlayerController::Instance()) EnterAsPlayer(*pc);
}

void Cook::EnterAsPlayer(PlayerController& pc) {
  if (PlayerStackManager* carry = pc.stackManager.get()) SetShown(carry->frontStackTransform.get(), false);
  pc.SetCanMove();
  // Cleared before the sequence starts, since the last exit left it true and WorkingFrame ends a
  // player's work as soon as it sees it.
  isStop = false;
  StartCoroutine(StartCuttingCR(true, {}, &pc));
  SetShown(Tool(pc), true);
  GameObject& p = pc.gameObject();
  Tweens& tw = world().tweens;
  led_ = &p;
  ledTo_ = p.position();
  if (GameObject* spot = cuttingPosition.get()) {
    Ref<Cook> self = this;
    // Records where the tween has just put the player, so Update can tell the tween's own movement
    // from anybody else's.
    leadMove_ = tw.Move(p, spot->position(), kPlaceTime).OnUpdate([self, &p] {
      if (Cook* c = self.get()) c->ledTo_ = p.position();
    });
  }
  leadTurn_ = tw.LocalRotate(p, Vec3{0, 90, 0}, kPlaceTime);
}

// Ends the lead once it is finished or something else has moved the player. If the tween last left
// him at x = 2 and a teleport puts him at x = 9, the positions differ and both tweens are killed.
// Exact comparison works because ledTo_ is a copy of his own position.
void Cook::Update() {
  GameObject* p = led_.get();
  if (!p) return;
  Tweens& tw = world().tweens;
  if (p->position() != ledTo_) {
    tw.Kill(leadMove_);
    tw.Kill(leadTurn_);
  } else if (tw.IsActive(leadMove_) || tw.IsActive(leadTurn_)) {
    return;
  }
  leadMove_ = leadTurn_ = {};
  led_ = {};
}

void Cook::OnTriggerExit(Collider& other) {
  // Set for whatever collider leaves, but WorkingFrame reads it for a player worker only, so a
  // helper's loop is not ended by it.
  isStop = true;
  GameObject& body = other.gameObject();
  if (body.CompareTag(Tags::kPlayer)) {
    if (PlayerController* pc = PlayerController::Instance()) LeaveAsPlayer(*pc);
    Abandon();
  } else if (body.CompareTag(Tags::kPvPPlayer)) {
    if (CookStationOpponent* o = WorkerRef<CookStationOpponent>::Find(body).get())
      if (Animator* a = o->CookingAnimator()) a->SetBool("is_cutting", false);
    Abandon();
  }
}

// Undoes EnterAsPlayer: the carried stack is shown again, with EnableFood called on its plates,
// and the tool is hidden. The carry pose returns only if he still holds something, because
// CookingAnimations had switched it off.
void Cook::LeaveAsPlayer(PlayerController& pc) {
  PlayerStackManager* carry = pc.stackManager.get();
  if (carry) {
    SetShown(carry->frontStackTransform.get(), true);
    for (const ObjRef& p : carry->frontStacks)
      if (GameObject* plate = p.get())
        if (auto* dish = plate->GetComponent<PlateElementStackManager>()) dish->EnableFood();
  }
  SetShown(Tool(pc), false);
  NotCookingAnimations(true, nullptr, &pc);
  if (carry && carry->hasFrontStack())
    if (Animator* a = pc.PlayerAnimator()) a->SetBool("is_carry", true);
}

void Cook::Abandon() {
  canCut = true;
  if (currentObject) {
    ReleaseCurrentObject();
    OnExitAdjustments();
  }
  OnExitAnimationAdjustments();
  // Every worker's sequence here, not only the leaver's; the animation
  // chains of finished items run on.
  StopAllCoroutines();
}

// The ticket is ended here, unlike in FinishItem and LetGoOfCurrentObject, which just forget its
// number and leave the chain live. An abandoned item therefore stops counting as a running chain
// before its box goes back.
void Cook::ReleaseCurrentObject() {
  tickets_.End(currentTicket_);
  currentTicket_ = 0;
  GameObject* box = currentObject.get();
  currentObject = nullptr;
  if (box) ReturnBox(*box);
}

GameObject* Cook::Tool(const PlayerController& pc) const {
  // The negative test comes before the cast, which would turn -1 into a huge index. A null result
  // is fine for callers, as SetShown ignores it.
  if (cookVar < 0 || static_cast<std::size_t>(cookVar) >= pc.tools.size()) return nullptr;
  return pc.tools[static_cast<std::size_t>(cookVar)].get();
}

GameObject* Cook::PlayerHand(const CookWorker& w) const {
  PlayerController* pc = w.player.get();
  return pc ? pc->handTransform.get() : nullptr;
}

// ------------------------------------------------------------- sequences

Routine Cook::StartCuttingCR(bool isPlayer, WorkerRef<CookStationHelper> helper, Ref<PlayerController> pc) {
  return WorkingFrame(isPlayer ? CookWorker::Player(pc) : CookWorker::Helper(helper));
}

Routine Cook::StartCuttingPvP() { co_return; }

// Loops until the coroutine is stopped or, for a player, until isStop is set or canCut is false at
// a check. Order matters: box first, then room, then fire. The input is not tested again after the
// later waits, so TakeBox can still come back empty.
Routine Cook::WorkingFrame(CookWorker w) {
  const FrameRules rules = Rules();
  for (;;) {
    if (w.isPlayer()) {
      if (isStop || !canCut) co_return;
      co_await Until([&w] {
        PlayerController* pc = w.player.get();
        return !pc || !pc->is_moving;
      });
      // Repeated because both flags may have changed while he was still moving. Leaving during one
      // of the later waits needs no check, as Abandon stops the sequence from outside.
      if (isStop || !canCut) co_return;
    }
    if (!inputHasBox()) {
      NotWorking(w);
      OnIdle(w);
      co_await Until([this] { return inputHasBox(); });
    }
    if (outputFull()) {
      // Popped once per wait, before it begins, and not on each frame the output stays full.
      if (w.isOpponent() ? rules.popsFullSignForOpponent : rules.popsFullSign)
        if (CookStationDropSM* out = cookStationDrop.get()) out->MaxVisualPop();
      NotWorking(w);
      OnIdle(w);
      co_await Until([this] { return !outputFull(); });
    }
    // The output is not looked at again once the fire is out.
    if (!w.isOpponent() || rules.opponentWaitsForFire) co_await Until([this] { return !fireShown(); });
    canCut = false;
    if (w.isPlayer()) StartHaptic();
    GameObject* box = TakeBox();
    if (!box) {
      // Every box on the input was gone meanwhile: try again next frame.
      canCut = true;
      co_await NextFrame();
      continue;
    }
    co_await CookItem(w, *box);
  }
}

Routine Cook::CookItem(CookWorker w, GameObject& box) { return BaseItem(w, box, true); }

void Cook::HopOntoStation(GameObject& box) {
  // The target is in the station's local space, so the box must already be its child, which
  // TakeBox sees to.
  JumpLocal(world().tweens, box, {0, 1, 0}, kBoxJumpPower, kBoxJumpTime, kStationHopEase);
}

Routine Cook::BaseItem(CookWorker w, GameObject& box, bool tutorialStep) {
  HopOntoStation(box);
  Working(w);
  ToolsCookAnimations();
  co_await Seconds(cutTime);
  canCut = true;
  // Looks the item up again instead of using the box parameter, which may have been given up
  // during the cook time; without an item there is no plate.
  if (GameObject* b = currentObject.get()) Deliver(b->position());
  if (tutorialStep && !w.isOpponent()) TutorialStep();
  FinishItem();
}

// ----------------------------------------------------------- item steps

GameObject* Cook::TakeBox() {
  CookStationTakeSM* in = cookStationTake.get();
  if (!in) return nullptr;
  GameObject* box = nullptr;
  while (!box && in->hasStack()) box = in->RemoveStack();  // skips objects gone meanwhile
  // Refreshes the input's display even if no box came out, since skipped entries have left the
  // stack too.
  in->CheckText();
  if (!box) return nullptr;
  currentObject = box;
  // Its hop onto the input is over; from here the station moves it.
  world().tweens.KillTweensOf(*box);
  box->SetParent(&gameObject(), true);
  return box;
}

GameObject* Cook::Deliver(Vec3 from) {
  CookStationDropSM* out = cookStationDrop.get();
  if (!out) return nullptr;
  GameObject* box = currentObject.get();
  return out->TakeStack(box ? box->GetComponent<FoodElementStackManager>() : nullptr, from);
}

void Cook::TutorialStep() { TutorialSteps::EndIfStep(kCookedTutorialStep, true); }

void Cook::FinishItem() {
  canCut = true;
  currentTicket_ = 0;
  if (GameObject* box = currentObject.get()) ReturnBox(*box);
  // Needed when the box object no longer exists: ReturnBox, which otherwise clears the reference,
  // is then not called.
  currentObject = nullptr;
}

void Cook::LetGoOfCurrentObject() {
  currentObject = nullptr;
  currentTicket_ = 0;
}

void Cook::ReturnBox(GameObject& box) {
  if (currentObject.get() == &box) LetGoOfCurrentObject();
  // Tweens are killed before the box is pooled; a hop still running would go on moving an idle
  // object, or one already handed out again.
  world().tweens.KillTweensOf(box);
  if (Pool* pool = Pool::Instance()) pool->SendBack(&box);
}

// ------------------------------------------------------------ animation

void Cook::Working(const CookWorker& w) {
  if (w.isOpponent()) CookingAnimationsPvP();
  else CookingAnimations(w.helper.get(), w.player.get());
}

void Cook::NotWorking(const CookWorker& w) {
  if (w.isOpponent()) NotCookingAnimationsPvP();
  else NotCookingAnimations(w.isPlayer(), w.helper.get(), w.player.get());
}

// A helper takes precedence, and the player branch is not reached even if the helper has no
// animator. For the player, cookVar picks the layers: 5 raises layer 4 alone, while 2 raises
// layers 2 and 3. NotCookingAnimations must make the same choice, or a raised layer would stay on.
void Cook::CookingAnimations(CookStationHelper* helper, PlayerController* pc) {
  if (helper) {
    if (Animator* a = helper->CookingAnimator()) {
      a->SetBool("is_cutting", true);
      a->SetFloat("animSpeed", helper->CookingAnimSpeed());
      SetWorkLayers(*a, 1);
    }
    return;
  }
  Animator* a = pc ? pc->PlayerAnimator() : nullptr;
  if (!a) return;
  a->SetFloat("cookVar", static_cast<float>(cookVar));
  a->SetBool("is_carry", false);
  a->SetBool("is_cutting", true);
  if (cookVar == kSingleLayerVariant) a->SetLayerWeight(kSingleWorkLayer, 1);
  else SetWorkLayers(*a, 1);
}

void Cook::NotCookingAnimations(bool isPlayer, CookStationHelper* helper, PlayerController* pc) {
  // Chosen by the flag and not by which pointer is set, so a player who is gone ends here without
  // touching a helper.
  if (isPlayer) {
    Animator* a = pc ? pc->PlayerAnimator() : nullptr;
    if (!a) return;
    a->SetBool("is_cutting", false);
    if (cookVar == kSingleLayerVariant) a->SetLayerWeight(kSingleWorkLayer, 0);
    else SetWorkLayers(*a, 0);
    return;
  }
  Animator* a = helper ? helper->CookingAnimator() : nullptr;
  if (!a) return;
  a->SetBool("is_cutting", false);
  SetWorkLayers(*a, 0);
}

void Cook::CookingAnimationsPvP() {
  CookStationOpponent* o = opponent_.get();
  Animator* a = o ? o->CookingAnimator() : nullptr;
  if (!a) return;
  a->SetBool("is_cutting", true);
  a->SetFloat("animSpeed", o->CookingAnimSpeed());
  SetWorkLayers(*a, 1);
}

void Cook::NotCookingAnimationsPvP() {
  CookStationOpponent* o = opponent_.get();
  Animator* a = o ? o->CookingAnimator() : nullptr;
  if (!a) return;
  a->SetBool("is_cutting", false);
  SetWorkLayers(*a, 0);
}

void Cook::CookingHaptic() {
  world().haptics.Continuous(kHapticStrength, kHapticStrength, kHapticDuration);
  Invoke("SecondCookingPulse", kHapticRepeatDelay, [this] { SecondCookingPulse(); });
}

void Cook::SecondCookingPulse() { world().haptics.Continuous(kHapticStrength, kHapticStrength, kHapticDuration); }

}  // namespace bistro
