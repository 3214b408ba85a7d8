#pragma once
// One skill offered on the promotion screen: its picture, name and bonus
// line. A press chooses it: the skill takes effect, play goes on and the
// skill's stored level goes up by one. The press is wired as soon as the
// button exists, as a click bound in the scene would be, so that a press in
// the frame the skills appear is not lost before the button's first frame.
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "player/exp_manager.h"

namespace bistro {

class SkillButton : public Component {
  BISTRO_COMPONENT(SkillButton)

 public:
  Ref<Image> skillImage;
  Ref<Text> skillName;
  Ref<Text> skillBonus;
  SkillType skillType = SkillType::EmptySkill;
  ObjRef animator;
  Ref<Button> button;

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  void SetSkill(const ExpManager::Skill& offered);
  void SelectSkill();
  const ExpManager::Skill& skill() const { return skill_; }

 private:
  ExpManager::Skill skill_;
  ButtonConnection onClick_;
};

}  // namespace bistro
