#pragma once
#include <cstddef>
#include <string_view>

#include "platform/services/random.h"

namespace bistro {

// First names for customers and other passers-by.
class NameGenerator {
 public:
  std::string_view Next(Random& random) const;
  static std::size_t count();
};

}  // namespace bistro
