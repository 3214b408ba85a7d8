#pragma once
// The city map as the wallet's idle earning sees it: which city is being
// played, the highest one opened, and what each city earns a minute while
// the player is elsewhere. The level map provides it through
// Seam<CityLevels>.
namespace bistro {

class CityLevels {
 public:
  virtual int ActiveLevelIndex() const = 0;
  virtual int MaxOpenedLevelIndex() const = 0;
  // False when the map has no city at `levelIndex`.
  virtual bool IdleEarningPerMinute(int levelIndex, int& perMinute) const = 0;

 protected:
  ~CityLevels() = default;
};

}  // namespace bistro
