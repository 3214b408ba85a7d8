/*
 * Pairs each skill number with a name that SkillTypeName can turn into text. That text becomes the
 * tail of the settings key built by StoredKeys::SkillLevel, so renaming a row here leaves the
 * level saved under the old name unread.
 */
#pragma once
// The skills offered at each promotion. A skill's level is stored under
// StoredKeys::SkillLevel.
#include <string_view>

#include "platform/data/fields.h"

namespace bistro {

enum class SkillType {
  EmptySkill = 0,
  MeatCookSpeed = 1,
  FriesCookSpeed = 2,
  SoupCookSpeed = 3,
  ExtinguishSpeed = 4,
  MoneyGainIncrease = 5,
  VIPMoneyIncrease = 6,
  TakeOverMoneyIncrease = 7,
  CustomerFoodSpeed = 8,
  MeatStackIncrease = 9,
  FriesStackIncrease = 10,
  TacoStackIncrease = 11,
  NachoStackIncrease = 12,
  TacoSpeed = 13,
  NachoSpeed = 14,
  PepperSpeed = 15,
  PlayerSpeed = 16,
  CustomerSpeed = 17,
};

template <>
struct EnumTraits<SkillType> {
  static constexpr std::string_view name = "SkillType";
  // Repeats the enum by hand: a new skill needs a row with its name and the same number as its
  // enumerator. PlayerSpeed, for instance, is 16 in both places.
  static constexpr EnumEntry entries[] = {
      {"EmptySkill", 0},         {"MeatCookSpeed", 1},      {"FriesCookSpeed", 2},
      {"SoupCookSpeed", 3},      {"ExtinguishSpeed", 4},    {"MoneyGainIncrease", 5},
      {"VIPMoneyIncrease", 6},   {"TakeOverMoneyIncrease", 7}, {"CustomerFoodSpeed", 8},
      {"MeatStackIncrease", 9},  {"FriesStackIncrease", 10}, {"TacoStackIncrease", 11},
      {"NachoStackIncrease", 12}, {"TacoSpeed", 13},        {"NachoSpeed", 14},
      {"PepperSpeed", 15},       {"PlayerSpeed", 16},       {"CustomerSpeed", 17},
  };
};

inline std::string_view SkillTypeName(SkillType t) { return EnumName(t); }

}  // namespace bistro
