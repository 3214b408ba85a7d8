#pragma once
// The kitchen's test set-up grown by a dining room: an order manager, service
// counters with zones and price labels, and dishes put straight into the
// player's front stack.
#include <string>
#include <vector>

#include "dining/counters/service_area_sm.h"
#include "dining/counters/tray_text_manager.h"
#include "dining/orders/service_manager.h"
#include "kitchen/kitchen_fixture.h"
#include "platform/present/world_text.h"

namespace bistro::dining_testing {

class DiningFixture : public kitchen_testing::KitchenFixture {
 protected:
  ServiceManager* orders = nullptr;

  void SetUp() override {
    KitchenFixture::SetUp();
    orders = Object("Orders")->AddComponent<ServiceManager>();
    w.Frame(kFrame);
  }

  // A counter serving `type`, taking the kinds named in `types`; its first
  // frame has run.
  ServiceAreaSM* Counter(std::string name, Vec3 at, PoolTypes type, std::vector<std::string> types,
                         int maxCapacity = 5, std::vector<int> prices = {10, 15, 20}, bool isPvP = false) {
    GameObject* o = Object(std::move(name), at);
    o->SetActive(false);  // enabled once authored, as a loaded scene is
    GameObject* label = Object("Price", at, o);
    auto* priceTxt = label->AddComponent<WorldText>();
    auto* c = o->AddComponent<ServiceAreaSM>();
    c->isPvP = isPvP;
    c->type = type;
    c->types = std::move(types);
    c->maxCapacity = maxCapacity;
    c->prices = std::move(prices);
    c->priceTxt = priceTxt;
    c->baseCount = 1;
    c->baseDivider = 1;
    c->inputvisual = Object("Hint", at, o);
    Zone(*o);
    o->SetActive(true);
    w.Frame(kFrame);
    return c;
  }

  // Opens `counter` as its purchase zone would, with its kind.
  void Open(ServiceAreaSM& counter) {
    orders->orderDataList.push_back({counter.type, &counter, 5});
    orders->AdjustServiceAreaLists(counter);
    if (orders->AdjustOrderLists(counter.type)) orders->IncreaseMaxOrderCount();
  }

  // Ready dishes into the player's front stack, bottom first.
  void GiveDishes(std::initializer_list<PoolTypes> kinds) {
    for (PoolTypes kind : kinds)
      if (carry->AddFrontStack("PlateReady", carry->gameObject().position(), false))
        carry->GiveNewFrontTypeToReadyFood(kind, 0, false);
  }
  static PoolTypes Dish(const GameObject* plate) {
    return plate->GetComponent<PlateElementStackManager>()->plateType;
  }
  std::vector<PoolTypes> FrontKinds() const {
    std::vector<PoolTypes> kinds;
    for (const ObjRef& r : carry->frontStacks) kinds.push_back(Dish(r.get()));
    return kinds;
  }
  static std::vector<PoolTypes> Kinds(const StackManager& s) {
    std::vector<PoolTypes> kinds;
    for (const ObjRef& r : s.stacks) kinds.push_back(Dish(r.get()));
    return kinds;
  }
  int LogLinesWith(std::string_view text) const {
    int n = 0;
    for (const LogLine& l : w.log.lines())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace bistro::dining_testing
