#pragma once
// One button of the upgrade panel: the upgrade's name, its level line and
// the price of the next level, clickable while the wallet can pay for it.
// At the last level it reads "MAX" and can no longer be pressed.
#include "economy/upgrade.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "shared/callback_list.h"

namespace bistro {

class UpgradeButton : public Component {
  BISTRO_COMPONENT(UpgradeButton)

 public:
  Upgrade::upgradeTypes _type = Upgrade::upgradeTypes::PLAYERTRAY;
  Ref<Text> priceTM;
  Ref<Text> infoTM;
  Ref<Text> nameTM;
  ObjRef blackOut;
  ObjRef moneySprite;
  Ref<Button> upgradeButton;
  CallbackList OnEnableEvent;  // after each refresh on being shown

  // The tray upgrade waits while the tutorial step that explains it runs.
  static constexpr int kTrayUpgradeTutorialStep = 10;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;

  void SetUpgradeInfo();
  // The manager's entry of this button's type; none without one.
  Upgrade* upg() const;

 private:
  CallbackConnection onBuy_;
  ButtonConnection onClick_;
};

}  // namespace bistro
