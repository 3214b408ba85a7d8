/*
 * Builds composed storage keys from enum values, object names and levels and compares each with
 * its literal spelling, so that a renamed enum value or a changed joining word shows up here.
 */
#include "shared/stored_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace bistro {
namespace {

// The keys are the save file's format: a saved game must read back under the
// same spelling.
TEST(StoredKeysTest, ComposedKeysJoinTheWordTheNameAndTheLevel) {
  // The key is composed while the table is being built; the loop only compares.
  struct Case {
    std::string key;
    const char* expected;
  };
  // Levels are appended as plain decimals without padding, and spaces in names are kept: "Table 2"
  // at level 12 gives "Table 2moneylevel12".
  const Case cases[] = {
      {StoredKeys::SkillLevel(SkillType::MeatCookSpeed), "SkillLevelMeatCookSpeed"},
      {StoredKeys::SkillLevel(SkillType::PlayerSpeed), "SkillLevelPlayerSpeed"},
      {StoredKeys::SkillLevel(SkillType::EmptySkill), "SkillLevelEmptySkill"},
      {StoredKeys::Upgrade("PLAYERFOOD"), "UpgradePLAYERFOOD"},
      {StoredKeys::ZoneMoney("MeatStation", 0), "MeatStationmoneylevel0"},
      {StoredKeys::ZoneMoney("Table 2", 12), "Table 2moneylevel12"},
      {StoredKeys::ZoneBought("MeatStation", 3), "MeatStationlevel3"},
      {StoredKeys::ZoneRecipeUnlocked("TomatoCrate", 1), "TomatoCratelevelAlready1"},
      {StoredKeys::DeliveredCount(PoolTypes::Hamburger), "HamburgerCount"},
      {StoredKeys::DeliveredCount(PoolTypes::Quesedilla), "QuesedillaCount"},
  };
  // EXPECT rather than ASSERT, so one run lists each key that has changed.
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

}  // namespace
}  // namespace bistro
