#pragma once
// Every key the game keeps in the settings store, spelled or composed here and
// nowhere else. Plain keys are constants; composed keys join a fixed word with
// an enum name, an object name or a level number.
#include <string>
#include <string_view>

#include "shared/pool_types.h"
#include "shared/skill_type.h"

namespace bistro::StoredKeys {

inline constexpr std::string_view kMoney = "money";
inline constexpr std::string_view kDay = "day";

// The player's position, written at quit.
inline constexpr std::string_view kPlayerX = "PlayerX";
inline constexpr std::string_view kPlayerY = "PlayerY";
inline constexpr std::string_view kPlayerZ = "PlayerZ";

// Experience and promotion.
inline constexpr std::string_view kCurrentExp = "CurrentExp";
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr std::string_view kEnablePromoteScene = "enablePromoteScene";

inline constexpr std::string_view kServiceAreaPriceLevel = "ServiceAreaPriceLevel";
inline constexpr std::string_view kIsUpgradeShowed = "IsUpgradeShowed";

// The city map.
inline constexpr std::string_view kActiveLevelIndex = "ActiveLevelIndex";
inline constexpr std::string_view kMaxOpenedLevelIndex = "MaxOpenedLevelIndex";

// The tutorial: the id of the step running, and whether one runs.
inline constexpr std::string_view kCurrentTutorial = "CurrentTutorial*";
inline constexpr std::string_view kTutorialActive = "tutorialActive";

inline constexpr std::string_view kMainMissionID = "MainMissionID";

// How often each mini-event has come.
inline constexpr std::string_view kThiefCallCount = "ThiefCallCount";
inline constexpr std::string_view kFireCallCount = "FireCallCount";
inline constexpr std::string_view kVipCallCount = "vipCallCount";

// The versus match: its hint, and where the player stood when the last one began.
inline constexpr std::string_view kPvpHandTutorialShown = "pvpHandTutorialShown";
inline constexpr std::string_view kCachedX = "cachedX";
inline constexpr std::string_view kCachedY = "cachedY";
inline constexpr std::string_view kCachedZ = "cachedZ";

// "SkillLevel" + the skill's name: how many times it was chosen.
std::string SkillLevel(SkillType skill);
// "Upgrade" + the upgrade type's name: the level reached.
std::string Upgrade(std::string_view upgradeTypeName);
// zone + "moneylevel" + level: money paid into a purchase zone of a level.
std::string ZoneMoney(std::string_view zoneName, int level);
// zone + "level" + level: the purchase zone of a level is bought.
std::string ZoneBought(std::string_view zoneName, int level);
// zone + "levelAlready" + level: the crate zone of a level has had its recipe unlocked.
std::string ZoneRecipeUnlocked(std::string_view zoneName, int level);
// kind's name + "Count": dishes of a kind delivered into new-city gates.
std::string DeliveredCount(PoolTypes kind);

}  // namespace bistro::StoredKeys
