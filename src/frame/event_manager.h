#pragma once
// The on-screen purchase log: one entry per bought zone or upgrade.
#include <string>

#include "frame/singleton.h"
#include "platform/ui/ui.h"

namespace bistro {

class EventManager : public SceneDependentSingleton<EventManager> {
  BISTRO_COMPONENT(EventManager)

 public:
  ObjRef entryTemplate;     // one log entry; holds a text label among its children
  ObjRef contentTransform;  // the scrolling list's content
  Ref<RectTransform> contentRect;

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  // level is the zero-based level index; the message shows it one-based.
  void AddOwnershipEvent(int level, const std::string& ownershipName, int price);
  void AddUpgradeEvent(int level, const std::string& upgradeName, int price);
  void EventUI(const std::string& text);

  static std::string PurchaseMessage(int level, const std::string& name, int price);
};

}  // namespace bistro
