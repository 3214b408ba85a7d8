/*
 * Turns stored upgrade levels into prices and values and passes the values on to the player's
 * stack, the trolley and the staff. A purchase takes the money, stores the raised level and then
 * reloads through GetCurrentUpgrades, so a start and a purchase share one path. That path ends in
 * ChangeUpgradeValues, which pushes all values and not just the bought one. Purchases and pushes
 * find entries by position, ReturnUpgr by type, so the list has to keep the enum's order.
 */
#include "economy/upgrade_manager.h"

#include <cmath>
#include <stdexcept>

#include "economy/upgrade_targets.h"
#include "frame/money_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(UpgradeManager);

void Upgrade::Describe(FieldVisitor& v) {
  Field(v, "name", name);
  Field(v, "upgradeType", upgradeType);
  Field(v, "upgradeValues", upgradeValues);
  Field(v, "upgradePrices", upgradePrices);
  Field(v, "MaxUpgrade", MaxUpgrade);
  Field(v, "currentLevel", currentLevel);
  Field(v, "currentPrice", currentPrice);
  Field(v, "currentValue", currentValue);
}

void UpgradeManager::Describe(FieldVisitor& v) {
  Field(v, "player", player);
  Field(v, "upgrades", upgrades);
}

// The key is built from the type's name, so renaming an enum entry would leave its saved levels
// behind.
std::string UpgradeManager::StoredKey(Upgrade::upgradeTypes type) { return StoredKeys::Upgrade(EnumName(type)); }

// Set in Awake so that other components find the manager from their Start.
void UpgradeManager::Awake() { instance = this; }

void UpgradeManager::Start() {
  // A misplaced entry is only reported, not moved; its value would be pushed to the target of the
  // type whose place it holds.
  for (int i = 0; i < static_cast<int>(upgrades.size()) && i < Upgrade::kTypeCount; ++i)
    if (static_cast<int>(upgrades[static_cast<std::size_t>(i)].upgradeType) != i)
      world().log.Error("UpgradeManager: the upgrade at position " + std::to_string(i) + " is " +
                        std::string(EnumName(upgrades[static_cast<std::size_t>(i)].upgradeType)) + ", not " +
                        std::string(EnumName(static_cast<Upgrade::upgradeTypes>(i))));
  if (upgrades.size() < Upgrade::kTypeCount)
    world().log.Error("UpgradeManager: " + std::to_string(upgrades.size()) +
                      " upgrades authored; the ones missing raise nothing");
  GetCurrentUpgrades();
}

void UpgradeManager::GetCurrentUpgrades() {
  for (Upgrade& u : upgrades) {
    u.currentLevel = world().store->GetInt(StoredKey(u.upgradeType), 0);
    // The guard keeps a level without a price, such as the last one, from reading past the list;
    // currentPrice then stays as it was.
    if (u.currentLevel >= 0 && u.currentLevel < static_cast<int>(u.upgradePrices.size()))
      u.currentPrice = u.upgradePrices[static_cast<std::size_t>(u.currentLevel)];
    int values = static_cast<int>(u.upgradeValues.size());
    if (values == 0) {
      world().log.Error("UpgradeManager: " + u.name + " has no values; it stays at 0");
      u.currentValue = 0;
      continue;
    }
    int entry = u.currentLevel;
    // A save from a game with longer tables, or a level written by hand: the
    // last value authored serves.
    if (entry < 0 || entry >= values) {
      world().log.Error("UpgradeManager: " + u.name + " (" + std::string(EnumName(u.upgradeType)) +
                        ") is at level " + std::to_string(u.currentLevel) + " but has values for " +
                        std::to_string(values) + " levels; using the last");
      // With 5 values, level 7 uses entry 4, and a negative level uses entry 0. The stored level
      // itself is not corrected.
      entry = entry < 0 ? 0 : values - 1;
    }
    // Fractions are cut off, not rounded: 2.9 becomes 2.
    u.currentValue = static_cast<int>(std::trunc(u.upgradeValues[static_cast<std::size_t>(entry)]));
  }
  ChangeUpgradeValues();
}

const Upgrade* UpgradeManager::At(int i) const {
  return i >= 0 && i < static_cast<int>(upgrades.size()) ? &upgrades[static_cast<std::size_t>(i)] : nullptr;
}

void UpgradeManager::ChangeUpgradeValues() {
  using T = Upgrade::upgradeTypes;
  auto value = [this](T t) { return At(static_cast<int>(t)); };
  PlayerController* pc = player.get();
  // The stack takes both capacities in one call, so it is updated only when both entries exist.
  if (PlayerStackManager* stack = pc ? pc->stackManager.get() : nullptr; stack && value(T::PLAYERTRAY) && value(T::PLAYERFOOD))
    stack->UpgradeCapacity(value(T::PLAYERTRAY)->currentValue, value(T::PLAYERFOOD)->currentValue);
  if (PlayerTrolley* trolley = Seam<PlayerTrolley>::Find(); trolley && value(T::PLAYERTROLLEY))
    trolley->UpgradeCapacity(value(T::PLAYERTROLLEY)->currentValue);
  // One missing helper entry holds back all five helper values. With six entries authored,
  // HELPERFOOD and HELPERTROLLEY are absent and the roster is skipped, while the player's stack
  // and trolley are still updated.
  if (HelperRoster* roster = Seam<HelperRoster>::Find();
      roster && value(T::HELPERTRAY) && value(T::HELPERDISH) && value(T::HELPERFOOD) && value(T::HELPERTROLLEY) &&
      value(T::HELPERSPEED))
    roster->UpgradeHelper(value(T::HELPERTRAY)->currentValue, value(T::HELPERDISH)->currentValue,
                          value(T::HELPERFOOD)->currentValue, value(T::HELPERTROLLEY)->currentValue,
                          value(T::HELPERSPEED)->currentValue);
}

void UpgradeManager::UpgradeItem(int id) {
  if (id < 0 || id >= static_cast<int>(upgrades.size())) {
    world().log.Error("UpgradeManager: no upgrade at position " + std::to_string(id));
    return;
  }
  Upgrade& u = upgrades[static_cast<std::size_t>(id)];
  const std::string key = StoredKey(u.upgradeType);
  int level = world().store->GetInt(key, 0);
  // Having exactly the price is enough. A refusal changes neither money nor level and only raises
  // whenCantBuy.
  if (MoneyManager::GetMoney() < u.currentPrice) {
    whenCantBuy.Invoke();
    return;
  }
  // The price has to be taken before the reload overwrites it. Going from level 2, this charges
  // upgradePrices[2] and stores 3, and GetCurrentUpgrades then sets the price to upgradePrices[3]
  // if there is one.
  MoneyManager::Decrement(u.currentPrice, false);
  world().store->SetInt(key, level + 1);
  world().store->Flush();
  world().haptics.Pulse(HapticPulse::Soft);
  GetCurrentUpgrades();
  StageBasedUpgrading(id);
  // Raised after the reload, so listeners such as the buttons read the new level and price.
  whenBuy.Invoke();
  // The front stack carries dishes, so it follows the food value, whatever
  // the back stack holds right now.
  if (u.upgradeType == Upgrade::upgradeTypes::PLAYERFOOD)
    if (PlayerController* pc = player.get())
      if (PlayerStackManager* stack = pc->stackManager.get()) stack->frontStackCapacity = u.currentValue;
}

// Ids 0 to 7 pass with nothing done; any other is logged and thrown.
void UpgradeManager::StageBasedUpgrading(int id) {
  if (id >= 0 && id < Upgrade::kTypeCount) return;
  world().log.Error("Upgrade type not implemented for stage based upgrading");
  throw std::logic_error("Upgrade type not implemented for stage based upgrading");
}

// Returns the first match as a pointer into the list, valid only while the list is not resized.
Upgrade* UpgradeManager::ReturnUpgr(Upgrade::upgradeTypes type) {
  for (Upgrade& u : upgrades)
    if (u.upgradeType == type) return &u;
  return nullptr;
}

}  // namespace bistro
