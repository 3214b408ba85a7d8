#pragma once
// The cook's ladder of experience levels. Every unit of money earned is also
// experience; a full bar stops play for the promotion scene (the next
// level's model, confetti, the new level's name) and then offers the skills
// of the new level. A promotion cut short by closing the game is shown again
// at the next start until a skill is chosen.
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "platform/present/animator.h"
#include "platform/present/particles.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"
#include "player/player_controller.h"
#include "shared/callback_list.h"
#include "shared/experience_counter.h"
#include "shared/skill_type.h"

namespace bistro {

class SkillButton;

// Does nothing; the promotion screen's skill animations hang here.
class ExpAnimator : public Component {
  BISTRO_COMPONENT(ExpAnimator)

 public:
  void OnSkillUpgrade(const std::string&) {}
};

class ExpManager : public Component, public ExperienceCounter {
  BISTRO_COMPONENT(ExpManager)

 public:
  struct Skill {
    std::string skillName;
    std::string skillImage;
    std::string skillBonus;  // empty: the button shows the skill's next level
    SkillType skillType = SkillType::EmptySkill;
    ObjRef animator;  // the skill's upgrade animation, carried along
    void Describe(FieldVisitor& v);
  };
  struct SkillList {
    std::vector<Skill> skillList;
    void Describe(FieldVisitor& v);
  };

  static ExpManager* Instance() { return instance.get(); }

  ObjRef PlayerParent;  // one cook model a level, in level order
  Ref<PlayerController> playerController;
  Ref<Text> lvlText;
  int currentExp = 0;
  int targetExp = 0;
  int currentLevel = 0;
  std::vector<int> targetExpList;  // N entries: levels 0 to N, N the last
  std::vector<std::string> levelNameList;
  Ref<Image> characterImage;
  std::vector<std::string> characterSprites;
  Ref<Image> expProgressionBar;
  Ref<Text> currentLevelTM;
  ObjRef expPanel;
  ObjRef skillPart;
  Color increaseColor{1, 1, 1, 1};
  Color normalColor{1, 1, 1, 1};
  std::string increaseSprite;
  std::string normalSprite;
  ObjRef promoteObject;
  ObjRef gameUI;
  ObjRef promoteUI;
  std::vector<Ref<Animator>> mainCharacterAnimators;
  std::vector<ObjRef> characters;
  std::vector<Ref<Animator>> promoteCharacterAnimators;
  Ref<Text> levelInfoTM;
  Ref<ExpAnimator> expAnimator;
  std::vector<ObjRef> handTransformList;
  std::vector<ObjRef> toolList;
  Ref<ParticleEffect> confetti;
  Ref<Text> totalExpText;
  int totalExp = 0;  // since the game started, not stored
  CallbackList OnPromotedLevel;
  std::vector<Ref<SkillButton>> skillButons;
  std::vector<SkillList> levelSkills;  // by level

  // The bar's first part is always filled.
  static constexpr float kBarBase = 0.13f;
  static constexpr float kBarSpan = 0.87f;
  static constexpr float kBarSeconds = 0.25f;
  static constexpr float kSkillPanelDelay = 1.5f;
  static constexpr float kConfettiSeconds = 10.0f;

  void Describe(FieldVisitor& v) override;
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void AddExp(int expValue, bool isLocal) override;
  void SetCurrentValues();
  void IncreaseLevel();
  void PromoteSceneView();
  void SetSkillSelections();
  void SkillManage(const Skill& skill);
  void SkillPanelUnlock();
  void EnableLooping();
  void DisableLooping();

  // The number of levels that can be finished (N).
  int lastLevel() const { return static_cast<int>(targetExpList.size()); }

 private:
  static inline WorldInstance<ExpManager> instance;  // the last one created

  // Entry `i` of an authored list; past its end the last entry, with a line
  // in the log; none when the list is empty.
  template <class T>
  const T* Entry(const std::vector<T>& list, int i, const char* listName) const;
  void ShowPromotion();  // what a level-up and a restored promotion share
  void SwapPromotionCharacters(int level);
  void StoreExp();

  TweenHandle barTween_;
};

}  // namespace bistro
