#pragma once
#include <string_view>

#include "platform/data/fields.h"

namespace bistro {

// The tag of every authored customer path: what a customer does at its end
// depends on it alone.
enum class PathTypes { First = 0, TableCome = 1, Last = 2, TableGone = 3, GoBack = 4, GoBackMeal = 5 };

template <>
struct EnumTraits<PathTypes> {
  static constexpr std::string_view name = "PathTypes";
  static constexpr EnumEntry entries[] = {{"First", 0}, {"TableCome", 1}, {"Last", 2},
                                          {"TableGone", 3}, {"GoBack", 4}, {"GoBackMeal", 5}};
};

}  // namespace bistro
