#pragma once
// Candidate pairs of overlapping world boxes by sweep and prune. The boxes are
// kept in sweep order between steps, so bodies that move a little cost a few
// swaps; the sweep runs along whichever axis the boxes spread most on, so a
// row of zones along z does not degrade into all pairs. Only pairs with at
// least one flagged box are looked at: two zones side by side never meet, so
// a floor full of stations costs little more than the bodies walking on it.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/geometry.h"

namespace bistro {

struct IndexPair {
  uint32_t first = 0;   // always the smaller index
  uint32_t second = 0;
  friend constexpr bool operator==(IndexPair, IndexPair) = default;
};

class SweepAndPrune {
 public:
  // Every pair (i, j), i < j, of boxes that overlap or touch and of which at
  // least one is flagged, sorted by (i, j).
  void Find(std::span<const Bounds> boxes, std::span<const uint8_t> flagged, std::vector<IndexPair>& pairs);
  void Reset();
  int axis() const { return axis_; }

 private:
  void ChooseAxis(std::span<const Bounds> boxes);
  bool Before(std::span<const Bounds> boxes, uint32_t i, uint32_t j) const;

  // The boxes in sweep order, packed for the sweep.
  struct Entry {
    float min, max;        // on the sweep axis
    float min1, max1, min2, max2;  // on the other two
    uint32_t index;
  };
  std::vector<uint32_t> order_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> flaggedAt_;  // positions in entries_ of flagged boxes
  int axis_ = 0;
  bool resort_ = true;
};

}  // namespace bistro
