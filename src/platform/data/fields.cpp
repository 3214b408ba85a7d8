/*
 * Linear searches of an enum's entries by name or value; the first match wins, null without one.
 */
#include "platform/data/fields.h"

namespace bistro {

const EnumEntry* EnumInfo::Find(std::string_view n) const {
  for (const auto& e : entries)
    if (e.name == n) return &e;
  return nullptr;
}

const EnumEntry* EnumInfo::Find(int value) const {
  for (const auto& e : entries)
    if (e.value == value) return &e;
  return nullptr;
}

}  // namespace bistro
