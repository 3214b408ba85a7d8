/*
 * BuildUpgrades adds the carry stack and the manager to the world that EconomyFixture builds, and
 * then runs the test's own setup before the scene starts. Values take the path from the manager
 * through the player controller to the carry stack, where TrayCapacity and FoodCapacity read them.
 * Stored levels must be written before BuildUpgrades, because the manager applies them as it
 * starts.
 */
#pragma once
// The purchase zones' world grown by the upgrade manager, with the eight
// upgrades authored in order, the player's carry stack, and a panel button
// for each of the player's tray and food upgrades.
#include <string>
#include <vector>

#include "economy/economy_fixture.h"
#include "economy/upgrade_button.h"
#include "economy/upgrade_manager.h"
#include "player/player_stack_manager.h"

namespace bistro::economy_testing {

class UpgradeFixture : public EconomyFixture {
 protected:
  UpgradeManager* manager = nullptr;
  PlayerStackManager* carry = nullptr;

  // Tray 3 -> 5 -> 7 for 40 then 80; food 4 -> 6 -> 8 -> 10 for 50, 100, 200;
  // the others 1 -> 2 for 10.
  static std::vector<Upgrade> Tables() {
    std::vector<Upgrade> list;
    // An entry's position equals its enum value, so UpgradeItem(0) buys the tray upgrade and
    // UpgradeItem(1) the food one.
    for (int i = 0; i < Upgrade::kTypeCount; ++i) {
      Upgrade u;
      u.upgradeType = static_cast<Upgrade::upgradeTypes>(i);
      u.name = std::string(EnumName(u.upgradeType));
      u.upgradeValues = {1, 2};
      // There is one price fewer than there are values, because the price at a level pays for the
      // step to the next one and the last level has no next.
      u.upgradePrices = {10};
      // A count of levels, not the highest index: with 2, the stored level runs from 0 to 1.
      u.MaxUpgrade = 2;
      list.push_back(u);
    }
    list[0].name = "Tray capacity";
    list[0].upgradeValues = {3, 5, 7};
    list[0].upgradePrices = {40, 80};
    list[0].MaxUpgrade = 3;
    list[1].name = "Food capacity";
    // The fraction is deliberate test data: 8.9 must arrive as 8, which tells truncation from
    // rounding to 9.
    list[1].upgradeValues = {4, 6, 8.9f, 10};
    list[1].upgradePrices = {50, 100, 200};
    list[1].MaxUpgrade = 4;
    return list;
  }

  template <class More>
  void BuildUpgrades(int money, More&& more) {
    Build(money, [&] {
      carry = w().scene.CreateObject("Carry", player)->AddComponent<PlayerStackManager>();
      // Both capacities begin at 1, which is in neither the tray nor the food table, so a 3 or a 4
      // read later must have been applied by the manager.
      carry->PoolBasedCapacities.TryAdd(PoolTypes::Tray, 1);
      carry->PoolBasedCapacities.TryAdd(PoolTypes::FoodBox, 1);
      carry->PoolBasedSpaces.TryAdd(PoolTypes::Tray, {0, 0.2f, 0});
      carry->PoolBasedSpaces.TryAdd(PoolTypes::FoodBox, {0, 0.35f, 0});
      carry->frontStackTransform = w().scene.CreateObject("Front", player);
      auto* pc = player->GetComponent<PlayerController>();
      pc->stackManager = carry;
      manager = w().scene.CreateObject("Upgrades")->AddComponent<UpgradeManager>();
      manager->player = pc;
      manager->upgrades = Tables();
      // Runs last, when the manager and its list exist, so a test can still change them before the
      // start, for example by cutting the list to two entries.
      more();
    });
  }
  void BuildUpgrades(int money) {
    BuildUpgrades(money, [] {});
  }

  struct Panel {
    UpgradeButton* button = nullptr;
    Text *price = nullptr, *info = nullptr, *name = nullptr;
    GameObject *blackOut = nullptr, *money = nullptr;
    Button* press = nullptr;
  };
  // Meant to be called from the setup passed to BuildUpgrades. Each text gets a child object of
  // its own, and the returned Panel keeps plain pointers to the parts so a test can read them
  // directly.
  Panel ButtonFor(Upgrade::upgradeTypes type) {
    Panel p;
    GameObject* o = w().scene.CreateObject(std::string(EnumName(type)) + "Button");
    p.press = o->AddComponent<Button>();
    p.button = o->AddComponent<UpgradeButton>();
    p.button->_type = type;
    p.button->upgradeButton = p.press;
    p.price = w().scene.CreateObject("Price", o)->AddComponent<Text>();
    p.info = w().scene.CreateObject("Info", o)->AddComponent<Text>();
    p.name = w().scene.CreateObject("Name", o)->AddComponent<Text>();
    p.blackOut = w().scene.CreateObject("BlackOut", o);
    p.money = w().scene.CreateObject("Money", o);
    p.button->priceTM = p.price;
    p.button->infoTM = p.info;
    p.button->nameTM = p.name;
    p.button->blackOut = p.blackOut;
    p.button->moneySprite = p.money;
    return p;
  }

  // Usable only after BuildUpgrades: until then carry is null, and the entry that Find looks up
  // has not been added.
  int TrayCapacity() const { return *carry->PoolBasedCapacities.Find(PoolTypes::Tray); }
  int FoodCapacity() const { return *carry->PoolBasedCapacities.Find(PoolTypes::FoodBox); }
};

}  // namespace bistro::economy_testing
