#pragma once
#include <string_view>

#include "platform/data/fields.h"

namespace bistro {

// Every pooled kind. 0 to 11 are the food kinds: raw ingredients and dishes
// alike (a dish kind names the dish on a plate).
enum class PoolTypes {
  None = -1,
  Potato = 0,
  Meat = 1,
  Tomato = 2,
  Orange = 3,
  Hamburger = 4,
  Pizza = 5,
  Taco = 6,
  Nachos = 7,
  Pepper = 8,
  MexicanSoup = 9,
  Quesedilla = 10,
  Watermelon = 11,
  Tray = 12,
  FoodBox = 13,
  Customer = 14,
  MoneyPrefab = 15,
  Plate = 16,
  PlateReady = 17,
  MoneyGroupRotater = 18,
  MoneyImage = 19,
  FireExtinguish = 20,
  PoofParticle = 21,
  TakeAwayBag = 22,
  PvPOrder = 23,
  plus1Ui = 24,
};

template <>
struct EnumTraits<PoolTypes> {
  static constexpr std::string_view name = "PoolTypes";
  static constexpr EnumEntry entries[] = {
      {"None", -1},         {"Potato", 0},        {"Meat", 1},         {"Tomato", 2},
      {"Orange", 3},        {"Hamburger", 4},     {"Pizza", 5},        {"Taco", 6},
      {"Nachos", 7},        {"Pepper", 8},        {"MexicanSoup", 9},  {"Quesedilla", 10},
      {"Watermelon", 11},   {"Tray", 12},         {"FoodBox", 13},     {"Customer", 14},
      {"MoneyPrefab", 15},  {"Plate", 16},        {"PlateReady", 17},  {"MoneyGroupRotater", 18},
      {"MoneyImage", 19},   {"FireExtinguish", 20}, {"PoofParticle", 21}, {"TakeAwayBag", 22},
      {"PvPOrder", 23},     {"plus1Ui", 24},
  };
};

// The kind's name as the pool and the stacks spell it.
inline std::string_view PoolTypeName(PoolTypes t) { return EnumName(t); }
inline bool IsFoodKind(PoolTypes t) {
  return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 11;
}

}  // namespace bistro
