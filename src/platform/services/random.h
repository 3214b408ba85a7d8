#pragma once
#include <cstdint>

namespace bistro {

struct DiscPoint {
  float x = 0;
  float y = 0;
};

// PCG32 (XSH RR) with all range mapping done here, so a seed gives the same
// numbers whatever compiler or standard library built the game.
class Random {
 public:
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextUInt();
  // In [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Between min and max, both ends included; either order.
  float Range(float min, float max);
  // In [0, 1], both ends included.
  float Value();
  // Uniform over the unit disc, rim included.
  DiscPoint InsideUnitCircle();

 private:
  uint64_t state_ = 0;
};

}  // namespace bistro
