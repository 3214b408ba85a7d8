#pragma once
// What choosing a skill does beyond raising its stored level: the readers of
// the skill (cook stations, station stacks, service counters, the customers'
// eating time, the player's speed and the VIP guest) pick their new values.
// They live above the player, so the promotion screen reaches them through
// Seam<SkillEffects>, provided where all of them are in reach. The readers
// run before the stored level is raised, so they read it plus one.
#include "shared/seam.h"
#include "shared/skill_type.h"

namespace bistro {

class SkillEffects {
 public:
  virtual void SkillCompleted(SkillType skill) = 0;

 protected:
  ~SkillEffects() = default;
};

}  // namespace bistro
