/*
 * Brings a chosen tab forward by moving it to a fixed place among its siblings, and declares the
 * scene fields of the panel and its opener.
 */
#include "economy/upgrade_panel.h"

#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(UpgradePanel);
BISTRO_REGISTER_COMPONENT(UpgradePanelButton);

void UpgradePanel::Describe(FieldVisitor& v) {
  Field(v, "tabs", tabs);
  Field(v, "panelIndex", panelIndex);
  Field(v, "panelCached", panelCached);
}

// Only the drawing order changes: panelIndex is left alone, and the other tabs stay active.
void UpgradePanel::OpenTab(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) {
    world().log.Error("UpgradePanel " + gameObject().Path() + ": no tab " + std::to_string(index));
    return;
  }
  if (GameObject* tab = tabs[static_cast<std::size_t>(index)].get()) tab->SetSiblingIndex(kFrontTabSibling);
}

void UpgradePanelButton::Describe(FieldVisitor& v) { Field(v, "hand", hand); }

}  // namespace bistro
