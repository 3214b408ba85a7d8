/*
 * Switches the tray station's display between count and warning. ChangeText picks one by the
 * stack's current state and is called again by the counters after a dish; SetTrayCount only writes
 * the number and leaves visibility alone.
 */
#include "dining/counters/tray_text_manager.h"

#include <string>

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrayTextManager);

void TrayTextManager::Describe(FieldVisitor& v) {
  Field(v, "parent", parent);
  Field(v, "trayCountObject", trayCountObject);
  Field(v, "trayText", trayText);
  Field(v, "text", text);
  Field(v, "trayStack", trayStack);
}

void TrayTextManager::Start() { ChangeText(); }

void TrayTextManager::ChangeText() {
  StackManager* trays = trayStack.get();
  // A missing station counts as an empty one, so the warning shows.
  const bool empty = !trays || trays->count() == 0;
  if (GameObject* warning = parent.get()) warning->SetActive(empty);
  if (GameObject* counter = trayCountObject.get()) counter->SetActive(!empty);
  if (empty)
    if (Text* label = text.get()) label->text = kNoTray;
}

void TrayTextManager::SetTrayCount(int n) {
  if (Text* label = trayText.get()) label->text = std::to_string(n);
}

}  // namespace bistro
