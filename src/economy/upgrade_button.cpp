/*
 * Shows one upgrade's name, level and price, and buys it when pressed. The numbers come from the
 * manager's entry, which SetUpgradeInfo reads again at the start, on each later showing and after
 * every purchase. A press goes to the manager, whose whenBuy event then brings the new numbers
 * back here.
 */
#include "economy/upgrade_button.h"

#include <string>

#include "economy/upgrade_manager.h"
#include "frame/money_manager.h"
#include "platform/core/component_registry.h"
#include "shared/tutorial_steps.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(UpgradeButton);

void UpgradeButton::Describe(FieldVisitor& v) {
  Field(v, "_type", _type);
  Field(v, "priceTM", priceTM);
  Field(v, "infoTM", infoTM);
  Field(v, "nameTM", nameTM);
  Field(v, "blackOut", blackOut);
  Field(v, "moneySprite", moneySprite);
  Field(v, "upgradeButton", upgradeButton);
}

Upgrade* UpgradeButton::upg() const {
  UpgradeManager* manager = UpgradeManager::instance.get();
  return manager ? manager->ReturnUpgr(_type) : nullptr;
}

void UpgradeButton::Start() {
  UpgradeManager* manager = UpgradeManager::instance.get();
  if (!manager) return;
  // Any purchase refreshes this button, not just its own, since the money spent may leave this
  // upgrade out of reach.
  onBuy_ = manager->whenBuy.Add([this] { SetUpgradeInfo(); });
  // The scene binds no clicks, so the button buys its own type: the
  // manager's list holds each type at the position of its value.
  if (Button* button = upgradeButton.get())
    onClick_ = button->Connect([this] {
      if (UpgradeManager* m = UpgradeManager::instance.get()) m->UpgradeItem(static_cast<int>(_type));
    });
  SetUpgradeInfo();
}

void UpgradeButton::OnEnable() {
  // The first enabling comes before Start, when the manager may not have loaded the levels yet.
  if (!started()) return;  // the first frame refreshes it
  SetUpgradeInfo();
  OnEnableEvent.Invoke();
}

void UpgradeButton::SetUpgradeInfo() {
  Upgrade* u = upg();
  if (!u) return;
  // Labels and objects left unset in the scene are skipped, so a button may lack some of its
  // parts.
  auto set = [](const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
  };
  auto show = [](const ObjRef& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
  };
  Button* button = upgradeButton.get();
  set(infoTM, "Lvl. " + std::to_string(u->currentLevel + 1));
  set(priceTM, std::to_string(u->currentPrice));
  set(nameTM, u->name);
  // Levels count from 0 but are shown from 1. With MaxUpgrade 5, level 3 reads "Lvl. 4" and can
  // still be bought (4 < 5), while level 4 is the last and goes to the other branch.
  if (u->currentLevel + 1 < u->MaxUpgrade) {
    bool affordable = MoneyManager::GetMoney() >= u->currentPrice;
    // Holds back only the tray upgrade, however much money there is; the stored step is read again
    // at each refresh.
    bool heldByTutorial =
        _type == Upgrade::upgradeTypes::PLAYERTRAY && TutorialSteps::StoredStep() == kTrayUpgradeTutorialStep;
    bool usable = affordable && !heldByTutorial;
    if (button) button->interactable = usable;
    show(blackOut, !usable);
  } else {
    // Runs after the normal texts were set, so "MAX" replaces the level and price written above.
    if (button) button->interactable = false;
    show(moneySprite, false);
    show(blackOut, true);
    set(priceTM, "MAX");
    set(infoTM, "MAX");
  }
}

}  // namespace bistro
