/*
 * Takes the price of an item from the wallet in small payments and opens the item when it is paid.
 * Start loads the stored progress, and CheckOpen shows an item already bought, without the
 * purchase effects. Otherwise the trigger callbacks time the player's stay, OpenEquipment moves
 * the money and Open carries out the purchase. Subclasses join in through OnCheckOpen at start and
 * OnSetOpen at purchase. The store decides whether the zone is bought; takenAmount is a working
 * copy of the stored payment and must change along with it.
 */
#include "economy/ownership.h"

#include <algorithm>
#include <string>

#include "frame/event_manager.h"
#include "frame/money_manager.h"
#include "frame/particle_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "player/player_controller.h"
#include "shared/stored_keys.h"
#include "shared/tags.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(Ownership);

namespace {
// Solid colliders are left as they are; only the triggers, which drive the payments, go off.
void DisableOwnTriggers(GameObject& zone) {
  for (const auto& c : zone.components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->isTrigger) collider->SetEnabled(false);
}
}  // namespace

void Ownership::Describe(FieldVisitor& v) {
  Field(v, "OwnershipEventName", OwnershipEventName);
  Field(v, "isOpenDefault", isOpenDefault);
  Field(v, "root", root);
  Field(v, "uiRoot", uiRoot);
  Field(v, "openAmount", openAmount);
  Field(v, "takenAmount", takenAmount);
  Field(v, "objectName", objectName);
  Field(v, "openingAmountTxt", openingAmountTxt);
  Field(v, "nameText", nameText);
  Field(v, "filledIMG", filledIMG);
  Field(v, "afterUnlocks", afterUnlocks);
  Field(v, "afterLocks", afterLocks);
  Field(v, "boxCol", boxCol);
  Field(v, "afterUnlockPoint", afterUnlockPoint);
  Field(v, "dustScale", dustScale);
  Field(v, "dustPoint", dustPoint);
  Field(v, "currentLevel", currentLevel);
  Field(v, "payTimer", payTimer);
}

const std::string& Ownership::MoneyKey() const {
  // Built on first use from the object's name and level, then kept: a later change of either does
  // not move the zone to another key.
  if (moneyKey_.empty()) moneyKey_ = StoredKeys::ZoneMoney(gameObject().name(), currentLevel);
  return moneyKey_;
}

const std::string& Ownership::OpenKey() const {
  if (openKey_.empty()) openKey_ = StoredKeys::ZoneBought(gameObject().name(), currentLevel);
  return openKey_;
}

int Ownership::GetOpen() const { return world().store->GetInt(OpenKey(), isOpenDefault ? 1 : 0); }
int Ownership::GetTakenMoney() const { return world().store->GetInt(MoneyKey(), 0); }
void Ownership::SetTakenMoney(int money) { world().store->SetInt(MoneyKey(), money); }

void Ownership::SetOpen(int open) {
  // Stored before the hooks run, so opened() is already true inside them. A value other than 1 is
  // stored and does nothing more.
  world().store->SetInt(OpenKey(), open);
  if (open != 1) return;
  if (EventManager* log = EventManager::Instance())
    log->AddOwnershipEvent(currentLevel, OwnershipEventName, openAmount);
  Unlock();
  Locks();
  OnSetOpen();
}

void Ownership::Start() {
  // A price of nothing or less would never fill the ring, and a negative one
  // would pay the player for standing in the zone.
  if (openAmount <= 0 && !opened())
    world().log.Error("Ownership " + gameObject().Path() + ": openAmount must be positive (it is " +
                      std::to_string(openAmount) + "); the zone takes no money");
  // Read before ShowProgress, which works from this field and not from the store.
  takenAmount = GetTakenMoney();
  if (WorldText* label = nameText.get()) label->text = objectName;
  ShowProgress();
  CheckOpen();
}

void Ownership::ShowProgress() {
  if (WorldText* label = openingAmountTxt.get()) label->text = std::to_string(openAmount - takenAmount);
  // For a price of 300 with 120 paid, the label reads 180 and the ring stands at 0.4; the price
  // test avoids a division by zero.
  if (Image* ring = filledIMG.get())
    ring->SetFillAmount(openAmount > 0 ? static_cast<float>(takenAmount) / static_cast<float>(openAmount) : 0.0f);
}

void Ownership::CheckOpen() {
  bool open = opened();
  if (open) {
    if (GameObject* item = root.get()) {
      // Set outright, since the pop-in tween belongs to Open and does not run for an item bought
      // earlier.
      item->SetLocalScale({1, 1, 1});
      item->SetActive(true);
    }
    if (GameObject* ui = uiRoot.get()) ui->SetActive(false);
    Unlock();
    Locks();
  }
  // Called for closed zones too, so subclasses must look at the flag.
  OnCheckOpen(open);
}

void Ownership::Unlock() {
  if (BoxCollider* blocker = boxCol.get()) blocker->SetEnabled(false);
  for (const ObjRef& ref : afterUnlocks)
    if (GameObject* o = ref.get()) o->SetActive(true);
}

void Ownership::Locks() {
  for (const ObjRef& ref : afterLocks)
    if (GameObject* o = ref.get()) o->SetActive(false);
}

void Ownership::OnTriggerEnter(Collider&) { payTimer = 0; }

void Ownership::OnTriggerStay(Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kPlayer)) return;
  payTimer += world().time.fixedDeltaTime;
  // The timer is not reset after a payment, so once past the delay each further step pays. With
  // steps of 0.02 s the first payment falls on the 28th, at 0.56 s.
  if (payTimer > kPayDelay) OpenEquipment();
}

void Ownership::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kPlayer) || !paidSinceEntry_) return;
  paidSinceEntry_ = false;
  // The payments only changed the balance in memory, while the zone stored
  // each one: the balance is written too, so that the two agree in the save.
  MoneyManager::Increment(0, false);
}

void Ownership::OpenEquipment() {
  if (opened() || openAmount <= 0 || MoneyManager::GetMoney() <= 0) return;
  // Integer division: a price of 100 gives steps of 3, so 33 payments and a last one of 1; a price
  // of 20 gives 0, raised to 1.
  int step = std::max(openAmount / kPaymentsPerPrice, 1);
  int remaining = openAmount - takenAmount;
  // Capped by what is still owed and by what the wallet holds, so a payment overdraws neither.
  int pay = remaining <= 0 ? 0 : std::min({step, remaining, MoneyManager::GetMoney()});
  takenAmount += pay;
  SetTakenMoney(takenAmount);
  if (pay > 0) {
    MoneyManager::Decrement(pay, true);
    paidSinceEntry_ = true;
  }
  ShowProgress();
  // Paid in full; more than the price when the price was lowered after
  // money had gone in.
  if (takenAmount >= openAmount) Open();
}

void Ownership::Open() {
  SetOpen(1);
  // What was drained and what was bought reach the save together.
  MoneyManager::Increment(0, false);
  // The wallet was just written, so leaving the zone need not write it again.
  paidSinceEntry_ = false;
  world().store->Flush();
  DisableOwnTriggers(gameObject());

  PlayerController* player = PlayerController::Instance();
  if (player) {
    player->canMove = false;
    if (GameObject* point = afterUnlockPoint.get()) player->gameObject().SetPosition(point->position());
  }
  if (GameObject* item = root.get()) {
    item->SetActive(true);
    // The player stands still until the tween ends and is looked up again then, as the one found
    // above may be gone.
    world().tweens.Scale(*item, Vec3{1, 1, 1}, kPopInSeconds).SetEase(Ease::OutBack).OnComplete([] {
      if (PlayerController* p = PlayerController::Instance()) p->canMove = true;
    });
  } else if (player) {
    // With no item there is no tween to give movement back, so it is given back at once.
    player->canMove = true;
  }
  if (ParticleManager* particles = ParticleManager::Instance()) {
    GameObject* point = dustPoint.get();
    particles->DustParticle(point ? point->position() : gameObject().position(), dustScale);
  }
  if (GameObject* ui = uiRoot.get()) ui->SetActive(false);
  world().haptics.Pulse(HapticPulse::Light);
}

}  // namespace bistro
