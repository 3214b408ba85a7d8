#pragma once
// What the two stacks of a cook station share: a capacity read from a table
// by the player's level of one skill, and the "n/m" label with its full sign.
#include <vector>

#include "platform/core/scene.h"
#include "shared/skill_type.h"

namespace bistro {

class Text;

// The skill's stored level plus `levelAhead` (1 while a skill choice's hook
// runs before the new level is stored); EmptySkill is always level 0.
int SkillLevelFor(SkillType skill, int levelAhead);

// Entry `level` of `table`. A level beyond the table is logged and reads the
// last entry; an empty table is logged and leaves `value` as it was.
template <class T>
void ReadLevelTable(const std::vector<T>& table, int level, T& value, const GameObject& owner,
                    const char* tableName);

// `label` shows count/capacity; `fullSign` is shown exactly when full.
void ShowStackCount(Text* label, GameObject* fullSign, int count, int capacity);

}  // namespace bistro
