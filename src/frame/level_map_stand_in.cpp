/*
 * Answers city map questions from the world's store and an authored list, and offers itself to
 * other code through Seam.
 */
#include "frame/level_map_stand_in.h"

#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shared/seam.h"
#include "shared/stored_keys.h"

namespace bistro {

BISTRO_REGISTER_COMPONENT(LevelMapStandIn);

namespace {
// Registers a function and not a pointer, because no component exists yet when this constant is
// initialized.
const Seam<CityLevels>::Provide kTheStandInMap{[]() -> CityLevels* { return LevelMapStandIn::instance.get(); }};
}  // namespace

void LevelMapStandIn::Describe(FieldVisitor& v) { Field(v, "idleEarningPerMinute", idleEarningPerMinute); }

void LevelMapStandIn::Awake() {
  if (!instance.In(gameObject().scene())) instance = this;
}

int LevelMapStandIn::ActiveLevelIndex() const { return gameObject().scene().world().store->GetInt(StoredKeys::kActiveLevelIndex, 0); }

int LevelMapStandIn::MaxOpenedLevelIndex() const {
  return gameObject().scene().world().store->GetInt(StoredKeys::kMaxOpenedLevelIndex, 0);
}

bool LevelMapStandIn::IdleEarningPerMinute(int levelIndex, int& perMinute) const {
  // With three entries, 0 to 2 are known; -1 or 3 returns false and leaves perMinute untouched.
  if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= idleEarningPerMinute.size()) return false;
  perMinute = idleEarningPerMinute[static_cast<std::size_t>(levelIndex)];
  return true;
}

}  // namespace bistro
