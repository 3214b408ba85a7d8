/*
 * Builds the composed settings keys by plain concatenation. No separator goes between the parts,
 * so the spelling and letter case of each one decide which stored value is found.
 */
#include "shared/stored_keys.h"

namespace bistro::StoredKeys {

namespace {
std::string Join(std::string_view a, std::string_view b) {
  std::string key;
  key.reserve(a.size() + b.size());
  key.append(a).append(b);
  return key;
}

// The word alone keeps a zone's values apart: for a zone named "Oven" at level 2, ZoneBought gives
// "Ovenlevel2" and ZoneMoney "Ovenmoneylevel2".
std::string ZoneKey(std::string_view zoneName, std::string_view word, int level) {
  std::string key = Join(zoneName, word);
  key.append(std::to_string(level));
  return key;
}
}  // namespace

std::string SkillLevel(SkillType skill) { return Join("SkillLevel", SkillTypeName(skill)); }
std::string Upgrade(std::string_view upgradeTypeName) { return Join("Upgrade", upgradeTypeName); }
std::string ZoneMoney(std::string_view zoneName, int level) { return ZoneKey(zoneName, "moneylevel", level); }
std::string ZoneBought(std::string_view zoneName, int level) { return ZoneKey(zoneName, "level", level); }
std::string ZoneRecipeUnlocked(std::string_view zoneName, int level) {
  return ZoneKey(zoneName, "levelAlready", level);
}
std::string DeliveredCount(PoolTypes kind) { return Join(PoolTypeName(kind), "Count"); }

}  // namespace bistro::StoredKeys
