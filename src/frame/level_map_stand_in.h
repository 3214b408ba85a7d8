#pragma once
// Stands in for the city map until the game has one: the active and highest
// opened city as the store holds them, and each city's idle income as
// authored. Scenes that show idle earning carry one.
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/world_instance.h"
#include "shared/city_levels.h"

namespace bistro {

class LevelMapStandIn : public Component, public CityLevels {
  BISTRO_COMPONENT(LevelMapStandIn)

 public:
  static inline WorldInstance<LevelMapStandIn> instance;  // the first one created

  std::vector<int> idleEarningPerMinute;  // by city

  void Describe(FieldVisitor& v) override;
  void Awake() override;

  // Read from the store each time, so a city switched in the store counts at once.
  int ActiveLevelIndex() const override;
  int MaxOpenedLevelIndex() const override;
  bool IdleEarningPerMinute(int levelIndex, int& perMinute) const override;
};

}  // namespace bistro
