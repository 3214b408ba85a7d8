#pragma once
// Boxes bucketed by square cells of the floor (the x–z plane), for finding
// what lies near a box without looking at everything. A restaurant spreads
// out over the floor, not up, so the height is left to the caller's own test.
//
// A box is filed under every cell it covers and stays there until it is
// placed again with bounds that cover other cells, so boxes that do not move
// cost nothing. A box covering very many cells (or lying out of any sane
// range) goes on a list of its own that every query looks at.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/geometry.h"

namespace bistro {

class FloorGrid {
 public:
  explicit FloorGrid(float cellSize = 4.0f) : cell_(cellSize) {}

  // Files entry `id` under the cells `b` covers, moving it if it was filed.
  void Place(uint32_t id, const Bounds& b);
  void Remove(uint32_t id);
  void Clear();

  // Calls f(id) once for every entry filed under a cell that `region`
  // covers, and for every oversized one; some may lie beside the region.
  template <class F>
  void Query(const Bounds& region, F&& f) {
    if (++stamp_ == 0) {  // wrapped: forget every earlier query
      std::fill(seen_.begin(), seen_.end(), 0u);
      stamp_ = 1;
    }
    auto visit = [&](uint32_t id) {
      if (seen_[id] == stamp_) return;
      seen_[id] = stamp_;
      f(id);
    };
    for (uint32_t id : oversized_) visit(id);
    Span s;
    if (!SpanOf(region, s)) {
      // A huge region: everything filed.
      for (uint32_t id = 0; id < spans_.size(); ++id)
        if (spans_[id].filed) visit(id);
      return;
    }
    for (int32_t x = s.x0; x <= s.x1; ++x)
      for (int32_t z = s.z0; z <= s.z1; ++z) {
        auto it = cellIndex_.find(Key(x, z));
        if (it == cellIndex_.end()) continue;
        for (uint32_t id : cells_[it->second]) visit(id);
      }
  }

 private:
  struct Span {
    int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool filed = false;
    bool oversized = false;
    friend bool operator==(const Span&, const Span&) = default;
  };

  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  // False when the bounds cover too many cells or are not finite.
  bool SpanOf(const Bounds& b, Span& s) const;
  std::vector<uint32_t>& CellAt(int32_t x, int32_t z);
  void Unfile(uint32_t id, const Span& s);

  float cell_;
  std::vector<Span> spans_;  // by entry
  std::vector<uint32_t> seen_;  // by entry: the query that last met it
  uint32_t stamp_ = 0;
  std::unordered_map<uint64_t, uint32_t> cellIndex_;  // cell -> index in cells_
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> oversized_;
};

}  // namespace bistro
