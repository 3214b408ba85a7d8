#pragma once
// The in-world flourish of a purchase: over each anchor (the player, every
// hired helper) a small label with the upgrade's name appears, rises twice
// and goes, while the panel is out of the way. It runs on the upgrade
// manager's object, so hiding the panel does not stop it.
#include <string>
#include <vector>

#include "economy/upgrade_panel.h"
#include "platform/core/scene.h"
#include "platform/time/routine.h"
#include "platform/ui/ui.h"

namespace bistro {

class UpgradeAnimator : public Component {
  BISTRO_COMPONENT(UpgradeAnimator)

 public:
  std::string upgradeName;
  std::vector<ObjRef> animPosRefs;
  Vec3 animPosOffset{};
  Vec3 animMoveOffset{};
  Vec3 refLocalRot{};
  ObjRef animElement;  // the element's template, with a 3D text among its parts
  bool DOParenting = false;
  bool noCamera = false;
  Ref<UpgradePanel> upgradePanel;

  static constexpr float kWait = 0.1f;  // wFS_0_1
  static constexpr float kBeforeRise = 0.8f;
  static constexpr float kRiseSeconds = 0.6f;
  static constexpr float kBeforeSecondRise = 0.9f;
  static constexpr float kBeforeEnd = 1.1f;

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  void OnUpgrade(bool notRemoveInactive);

 private:
  Routine Play(bool notRemoveInactive);
  ButtonConnection onClick_;
};

}  // namespace bistro
