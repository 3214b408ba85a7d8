/*
 * Scales the signs up when the player enters the trigger and back down on exit, by tweens measured
 * from one stored resting scale.
 */
#include "dining/dinner/tray_area_ui.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "shared/tags.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(TrayAreaUI);

void TrayAreaUI::Describe(FieldVisitor& v) {
  Field(v, "uiObjs", uiObjs);
  Field(v, "normalScale", normalScale);
}

void TrayAreaUI::Start() {
  if (!uiObjs.empty())
    if (GameObject* first = uiObjs[0].get()) normalScale = first->localScale();
}

void TrayAreaUI::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(Tags::kPlayer)) ChangeScale(kPlayerScale);
}

void TrayAreaUI::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag(Tags::kPlayer)) ChangeScale(1);
}

void TrayAreaUI::ChangeScale(float a) {
  // The factor applies to the resting scale, not the current one, so entering twice still gives
  // 1.2 times and not 1.44. All the signs share the first sign's scale.
  for (const ObjRef& ref : uiObjs)
    if (GameObject* sign = ref.get()) world().tweens.Scale(*sign, normalScale * a, kScaleSeconds);
}

}  // namespace bistro
