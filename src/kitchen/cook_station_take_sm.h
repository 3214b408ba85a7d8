#pragma once
// A cook station's input: the counter that takes accepted raw food boxes out
// of the player's carry stack. In the versus kitchen it fills itself.
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "shared/skill_type.h"
#include "stacks/stack_manager.h"

namespace bistro {

class CookStationTakeSM : public StackManager {
  BISTRO_COMPONENT(CookStationTakeSM)

 public:
  int maxCapacity = 0;
  std::vector<int> _maxCapacities{8, 10};  // by level of stackSkillType
  ObjRef maxVisual;                        // the full sign
  SkillType stackSkillType = SkillType::EmptySkill;
  Ref<BoxCollider> col;        // the delivery zone
  std::vector<std::string> types;  // PoolTypes names of the foods taken
  Ref<Text> infoText;
  PoolTypes type = PoolTypes::None;  // the station's dish; the versus box kind
  float takePeriod = 0.2f;
  bool isStop = false;
  bool isPvP = false;
  float fullPollPeriod = 0.4f;  // the self-fill's pause while the input is full

  static constexpr float kJumpPower = 1.5f;
  static constexpr float kSelfFillPeriod = 0.2f;
  // The versus input keeps this many times its capacity.
  static constexpr int kSelfFillFactor = 10;
  static constexpr int kDeliveryTutorialStep = 4;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;

  void UpgradeStackCountStart();
  // For a skill choice's hook, which runs before the new level is stored.
  void UpgradeStackCount();
  void CheckText();
  // The topmost food box of `foodObj` holding an accepted food; none if none.
  GameObject* RecipePredicate(const std::vector<ObjRef>& foodObj) const;
  bool hasStack() const { return count() > 0; }
  bool Accepts(PoolTypes food) const;

 private:
  void ApplyCapacity(int levelAhead);
  Routine TakeFromPlayer();
  Routine SelfFill();
};

}  // namespace bistro
