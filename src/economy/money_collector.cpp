/*
 * Turns touched banknotes into wallet money. OnTriggerEnter tells a thief's single note from a
 * pile's collect zone; both kinds go through Fly, which ends in a callback: Arrived for pile
 * notes, ThiefNoteArrived for the thief's. Each callback reads the note's value, hands the note to
 * the pool, credits the wallet and punches the money counter. Pile pickups also push the tutorial
 * along, once as the notes take off and again as they land.
 */
#include "economy/money_collector.h"

#include "economy/money_links.h"
#include "economy/upgrade_manager.h"
#include "frame/canvas_manager.h"
#include "frame/money_manager.h"
#include "frame/pool.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/stored_keys.h"
#include "shared/tags.h"
#include "shared/tutorial_steps.h"
#include "stacks/money_price.h"
#include "stacks/scene_search.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(MoneyCollector);

// Walks the components with dynamic_cast because ThiefBanknote is a plain interface, not a
// Component; the first match wins.
ThiefBanknote* ThiefBanknote::On(const GameObject& obj) {
  for (const auto& c : obj.components())
    if (auto* found = dynamic_cast<ThiefBanknote*>(c.get())) return found;
  return nullptr;
}

void MoneyCollector::Describe(FieldVisitor& v) {
  Field(v, "moneyCollectCollider", moneyCollectCollider);
  Field(v, "moneyStackManager", moneyStackManager);
  Field(v, "moneyPanel", moneyPanel);
}

void MoneyCollector::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (ThiefBanknote::On(o)) {
    LocalMoneyAction(o);
    // The note takes a while to fly in; with its collider off it cannot set off a second flight
    // and be credited twice.
    other.SetEnabled(false);
  }
  if (o.CompareTag(Tags::kMoneyCollectTrigger)) {
    // The pile sits on the zone's parent; a zone with no parent, or no pile there, is ignored.
    MoneyStackManager* pile = o.parent() ? o.parent()->GetComponent<MoneyStackManager>() : nullptr;
    if (!pile) return;
    moneyStackManager = pile;
    GetMoney(pile->stacks);
  }
}

void MoneyCollector::GetMoney(std::vector<ObjRef>& notes) {
  // The pile is empty from now on: its next banknote lies in slot 0 again,
  // while these are still in the air. The two lists trade places, so that
  // neither the pile nor the collector allocates again once both have held
  // a dinner's notes.
  flying_.clear();
  flying_.swap(notes);
  for (const ObjRef& ref : flying_)
    if (GameObject* note = ref.get()) MoneyAction(*note);
  flying_.clear();

  SettingsStore& store = *world().store;
  // A missing active flag counts as 1, so the tutorial is taken as running until 0 is stored.
  if (TutorialSteps::StoredStep() == kVersusHandOffStep && store.GetInt(StoredKeys::kTutorialActive, 1) != 0) {
    if (TutorialSteps* tutorial = TutorialSteps::Find()) tutorial->EndTutorial(false);
    if (VersusBackButton* back = Seam<VersusBackButton>::Find()) back->ShowBackToNormalSceneButton();
    if (CanvasManager* canvas = CanvasManager::instance.get()) canvas->gameObject().SetActive(false);
  }
}

void MoneyCollector::MoneyAction(GameObject& note) {
  // The callback holds a reference and not a pointer, since the note may be destroyed in flight.
  Fly(note, [this, ref = ObjRef(&note)] { Arrived(ref); });
}

void MoneyCollector::LocalMoneyAction(GameObject& note) {
  Fly(note, [this, ref = ObjRef(&note)] { ThiefNoteArrived(ref); });
}

void MoneyCollector::Fly(GameObject& note, InplaceFunction<void()> arrived) {
  Tweens& tweens = world().tweens;
  Random& random = world().random;
  // Parented first, because both moves below are in the collector's space; that way the flight
  // follows the player.
  note.SetParent(&gameObject(), true);
  tweens.LocalMove(note, GetRandomPoint(), kToVolumeSeconds);
  Vec3 turn{random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)};
  tweens.LocalRotate(note, turn, kTurnSeconds);
  // The two moves of one note must not overlap: the first ends at 0.4 s, this one starts at 0.5 s
  // and ends at 0.7 s, together with the turn.
  tweens.LocalMove(note, kRiseTo, kRiseSeconds).SetDelay(kRiseDelay).OnComplete(std::move(arrived));
}

void MoneyCollector::Arrived(ObjRef ref) {
  GameObject* note = ref.get();
  if (!note) return;
  MoneyPrice* price = note->GetComponent<MoneyPrice>();
  // Read before the note goes back to the pool; a note without a price credits 0.
  int value = price ? price->moneyPrice : 0;
  if (Pool* pool = Pool::Instance()) pool->SendBack(note);
  MoneyManager::Increment(value, true);
  PunchPanel();
  TutorialSteps::EndIfStep(kFirstPickupStep, false);
  // Checked after each note is credited, so the offer can come in the middle of a pile: with a
  // price of 50 and 45 in the wallet, a note of 5 sets it off.
  if (const int* offerAt = UpgradeTutorialPrice();
      offerAt && MoneyManager::money() >= *offerAt && TutorialSteps::StoredStep() <= kUpgradeStep) {
    world().store->SetInt(StoredKeys::kIsUpgradeShowed, 1);
    if (TutorialSteps* tutorial = TutorialSteps::Find()) tutorial->StartTutorial(kUpgradeStep, true);
  }
}

const int* MoneyCollector::UpgradeTutorialPrice() {
  // The first price of the second upgrade: enough money to buy it.
  UpgradeManager* upgrades = UpgradeManager::instance.get();
  // The size is tested before index 1 is used. The result points into the manager's own list, so
  // read it at once rather than keep it.
  if (!upgrades || upgrades->upgrades.size() < 2 || upgrades->upgrades[1].upgradePrices.empty()) return nullptr;
  return &upgrades->upgrades[1].upgradePrices[0];
}

void MoneyCollector::ThiefNoteArrived(ObjRef ref) {
  GameObject* note = ref.get();
  if (!note) return;
  ThiefBanknote* thief = ThiefBanknote::On(*note);
  int value = thief ? thief->moneyValue() : 0;
  int lying = thief ? thief->TakeOneFromPlane() : 0;
  if (Pool* pool = Pool::Instance()) pool->SendBack(note);
  MoneyManager::Increment(value, true);
  PunchPanel();
  // The count is from before this note was taken: with three on the floor the calls give 3, 2 and
  // 1, and the last one stores the wallet.
  if (lying == 1) {
    world().log.Info("money saved");
    MoneyManager::Increment(0, false);  // the last one is in: store the wallet
  }
}

void MoneyCollector::PunchPanel() {
  GameObject* panel = moneyPanel.get();
  if (!panel) return;
  // Whatever moves the counter already (a punch still running, the wallet's
  // shake) is left to finish alone.
  Tweens& tweens = world().tweens;
  if (tweens.IsTweening(*panel)) return;
  tweens.PunchScale(*panel, {kPanelPunch, kPanelPunch, kPanelPunch}, kPanelPunchSeconds);
}

Vec3 MoneyCollector::GetRandomPoint() {
  Collider* volume = moneyCollectCollider.get();
  if (!volume) return {};
  Bounds b = volume->bounds();
  Random& random = world().random;
  Vec3 p{random.Range(b.min.x, b.max.x), random.Range(b.min.y, b.max.y), random.Range(b.min.z, b.max.z)};
  // The bounds are in world space while Fly moves the note locally, hence the conversion.
  return gameObject().InverseTransformPoint(p);
}

}  // namespace bistro
