#pragma once
// The upgrade panel with its tabs, and the on-screen button that opens it.
// While an upgrade's animation plays the panel is hidden and remembers which
// tab it showed.
#include <vector>

#include "frame/singleton.h"
#include "platform/core/scene.h"
#include "shared/callback_list.h"

namespace bistro {

class UpgradePanel : public Component {
  BISTRO_COMPONENT(UpgradePanel)

 public:
  std::vector<ObjRef> tabs;
  int panelIndex = 0;
  CallbackList OnPanelOpened;  // each time the panel is shown
  int panelCached = -1;        // panelIndex while an animation has hidden the panel

  // A tab brought forward is drawn at this place among its siblings.
  static constexpr int kFrontTabSibling = 2;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override { OnPanelOpened.Invoke(); }

  void OpenTab(int index);
};

class UpgradePanelButton : public SceneDependentSingleton<UpgradePanelButton> {
  BISTRO_COMPONENT(UpgradePanelButton)

 public:
  ObjRef hand;  // the pointer graphic

  void Describe(FieldVisitor& v) override;
};

}  // namespace bistro
