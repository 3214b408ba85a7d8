/*
 * Writes each purchase to the log and shows it as a new row in an on-screen list. Zones and
 * upgrades share one message format and one path: build the text, log it, then let EventUI add the
 * row.
 */
#include "frame/event_manager.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(EventManager);

void EventManager::Describe(FieldVisitor& v) {
  Field(v, "entryTemplate", entryTemplate);
  Field(v, "contentTransform", contentTransform);
}

void EventManager::Awake() {
  // The base class has its own Awake, which this override would otherwise replace.
  SceneDependentSingleton<EventManager>::Awake();
  if (GameObject* content = contentTransform.get()) contentRect = content->GetComponent<RectTransform>();
}

// Level index 0, name "Table" and price 50 give "level1_Table_purchased50".
std::string EventManager::PurchaseMessage(int level, const std::string& name, int price) {
  return "level" + std::to_string(level + 1) + "_" + name + "_purchased" + std::to_string(price);
}

void EventManager::AddOwnershipEvent(int level, const std::string& ownershipName, int price) {
  std::string message = PurchaseMessage(level, ownershipName, price);
  world().log.Info(message);
  EventUI(message);
}

void EventManager::AddUpgradeEvent(int level, const std::string& upgradeName, int price) {
  std::string message = PurchaseMessage(level, upgradeName, price);
  world().log.Info(message);
  EventUI(message);
}

void EventManager::EventUI(const std::string& text) {
  GameObject* content = contentTransform.get();
  GameObject* entryTemplateObject = entryTemplate.get();
  // The callers have already logged the message, so only the on-screen row is lost here.
  if (!content || !entryTemplateObject) {
    world().log.Error("EventManager: no entry template or content to show \"" + text + "\"");
    return;
  }
  GameObject* entry = world().scene.Instantiate(*entryTemplateObject, content, false);
  // The count includes the row just added. For the third row n is 3: the content becomes 300 high
  // and the row sits at 50 - 300 = -250, 100 below the one before.
  float n = static_cast<float>(content->childCount());
  if (RectTransform* rect = contentRect.get()) rect->sizeDelta = {rect->sizeDelta.x, n * 100.0f};
  if (auto* entryRect = entry->GetComponent<RectTransform>()) entryRect->anchoredPosition = {0, 50.0f - n * 100.0f};
  if (auto* label = entry->GetComponentInChildren<Text>(true)) label->text = text;
}

}  // namespace bistro
