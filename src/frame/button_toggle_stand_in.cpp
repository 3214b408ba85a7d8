/*
 * Connects the button on the same object to a handler that flips every listed object.
 */
#include "frame/button_toggle_stand_in.h"

#include "platform/core/component_registry.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(ButtonToggleStandIn);

void ButtonToggleStandIn::Describe(FieldVisitor& v) { Field(v, "toggles", toggles); }

void ButtonToggleStandIn::Start() {
  Button* button = GetComponent<Button>();
  if (!button) return;
  onClick_ = button->Connect([this] {
    // Each object flips by its own state, so listing one shown and one hidden panel makes a press
    // swap them.
    for (const ObjRef& r : toggles)
      if (GameObject* o = r.get()) o->SetActive(!o->activeSelf());
  });
}

}  // namespace bistro
