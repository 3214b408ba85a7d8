#pragma once
// A helper upgrade's button before the first helper is hired: a black
// silhouette marked "???" with a line saying how to unlock it, and no way to
// buy. Once any helper of its list is hired it shows the upgrade as it is.
#include <string>
#include <vector>

#include "economy/upgrade_button.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace bistro {

class HelperUIBlackOut : public Component {
  BISTRO_COMPONENT(HelperUIBlackOut)

 public:
  Ref<Image> upgradeSprite;
  Ref<Text> infoText;
  Ref<Text> nameText;
  Ref<Text> blackOutTxt;
  ObjRef purchaseButton;
  std::string infoTxt;
  std::string nameCache;
  std::vector<ObjRef> helpers;
  Ref<UpgradeButton> upgradeButton;

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  void OnEnableEvent();

 private:
  CallbackConnection onShown_;
};

}  // namespace bistro
