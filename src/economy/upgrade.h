#pragma once
// One permanent upgrade as authored in the upgrade manager's list: an effect
// value and a price per level, and the level reached, which is all that is
// stored ("Upgrade" + the type's name).
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/fields.h"

namespace bistro {

struct Upgrade {
  enum class upgradeTypes {
    PLAYERTRAY = 0,
    PLAYERFOOD = 1,
    PLAYERTROLLEY = 2,
    HELPERSPEED = 3,
    HELPERTRAY = 4,
    HELPERDISH = 5,
    HELPERFOOD = 6,
    HELPERTROLLEY = 7,
  };
  static constexpr int kTypeCount = 8;

  std::string name;
  upgradeTypes upgradeType = upgradeTypes::PLAYERTRAY;
  std::vector<float> upgradeValues;  // by level, from 0
  std::vector<int> upgradePrices;    // entry i: from level i to i + 1
  int MaxUpgrade = 0;                // the last level is MaxUpgrade - 1
  int currentLevel = 0;
  int currentPrice = 0;
  int currentValue = 0;

  void Describe(FieldVisitor& v);
};

template <>
struct EnumTraits<Upgrade::upgradeTypes> {
  static constexpr std::string_view name = "upgradeTypes";
  static constexpr EnumEntry entries[] = {{"PLAYERTRAY", 0},  {"PLAYERFOOD", 1}, {"PLAYERTROLLEY", 2},
                                          {"HELPERSPEED", 3}, {"HELPERTRAY", 4}, {"HELPERDISH", 5},
                                          {"HELPERFOOD", 6},  {"HELPERTROLLEY", 7}};
};

}  // namespace bistro
