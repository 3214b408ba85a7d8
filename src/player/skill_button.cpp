/*
 * Fills a button with an offered skill and, on a press, applies that skill and raises its stored
 * level. SetSkill has to come before the press, since SelectSkill uses the skill and type it left
 * behind.
 */
#include "player/skill_button.h"

#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(SkillButton);

void SkillButton::Describe(FieldVisitor& v) {
  Field(v, "skillImage", skillImage);
  Field(v, "skillName", skillName);
  Field(v, "skillBonus", skillBonus);
  Field(v, "skillType", skillType);
  Field(v, "animator", animator);
  Field(v, "button", button);
}

void SkillButton::Awake() {
  if (Button* b = button.get()) onClick_ = b->Connect([this] { SelectSkill(); });
}

void SkillButton::SetSkill(const ExpManager::Skill& offered) {
  std::string bonus = offered.skillBonus;
  // A skill without its own bonus line shows the level it would reach: with 1 stored, "Level 2".
  if (bonus.empty())
    bonus = "Level " + std::to_string(world().store->GetInt(StoredKeys::SkillLevel(offered.skillType), 0) + 1);
  if (Text* t = skillBonus.get()) t->text = bonus;
  if (Image* picture = skillImage.get()) picture->sprite = offered.skillImage;
  if (Text* t = skillName.get()) t->text = offered.skillName;
  skillType = offered.skillType;
  animator = offered.animator;
  // Kept as a copy for the later press.
  skill_ = offered;
}

void SkillButton::SelectSkill() {
  // Must come before the level is raised, because the effects read the stored level plus one;
  // raising it first would put them one level too high.
  if (ExpManager* manager = ExpManager::Instance()) manager->SkillManage(skill_);
  const std::string key = StoredKeys::SkillLevel(skillType);
  world().store->SetInt(key, world().store->GetInt(key, 0) + 1);
  world().store->Flush();
}

}  // namespace bistro
