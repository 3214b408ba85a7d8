/*
 * Turns a skill level into a table value and writes the stack label.
 */
#include "kitchen/station_capacity.h"

#include <string>

#include "shared/stored_keys.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"

namespace bistro {

int SkillLevelFor(SkillType skill, int levelAhead) {
  if (skill == SkillType::EmptySkill) return 0;
  // A skill with nothing stored counts as level 0; a stored 2 with levelAhead 1 gives 3.
  return world().store->GetInt(StoredKeys::SkillLevel(skill), 0) + levelAhead;
}

// A negative level reads entry 0 without a log line. Level 5 in a table of three entries is logged
// and reads entry 2.
template <class T>
void ReadLevelTable(const std::vector<T>& table, int level, T& value, const GameObject& owner,
                    const char* tableName) {
  if (table.empty()) {
    world().log.Error(owner.name() + ": " + tableName + " is empty");
    return;
  }
  std::size_t i = level < 0 ? 0 : static_cast<std::size_t>(level);
  if (i >= table.size()) {
    world().log.Error(owner.name() + ": " + tableName + " has no entry for level " + std::to_string(level));
    i = table.size() - 1;
  }
  value = table[i];
}

// The template's body is in this .cpp, so a table of another type needs its own instantiation here
// to link.
template void ReadLevelTable<int>(const std::vector<int>&, int, int&, const GameObject&, const char*);
template void ReadLevelTable<float>(const std::vector<float>&, int, float&, const GameObject&, const char*);

void ShowStackCount(Text* label, GameObject* fullSign, int count, int capacity) {
  if (label) {
    // Written in place, so the label's string keeps its buffer.
    std::string& t = label->text;
    t.clear();
    t += std::to_string(count);
    t += '/';
    t += std::to_string(capacity);
  }
  if (fullSign) fullSign->SetActive(count == capacity);
}

}  // namespace bistro
