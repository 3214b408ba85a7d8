#pragma once
// Boxes bucketed by square cells of the floor (the x–z plane), for finding
// what lies near a box without looking at everything. A restaurant spreads
// out over the floor, not up, so the height is left to the caller's own test.
//
// A box is filed under every cell it covers and stays there until it is
// placed again over other cells, so boxes that do not move cost nothing. A
// box covering very many cells (or lying out of any sane range) goes on a
// list of its own that every query looks at.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"

namespace bistro {

class FloorGrid {
 public:
  // The cells a box covers.
  struct Span {
    int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool oversized = false;  // too many cells, or not a finite box
    friend bool operator==(const Span&, const Span&) = default;
  };

  explicit FloorGrid(float cellSize = 4.0f) : perCell_(1.0f / cellSize) {}

  Span SpanOf(const Bounds& b) const;
  // Files entry `id` under the cells of `s`, moving it if it was filed.
  void Place(uint32_t id, const Span& s);
  void Remove(uint32_t id);
  void Clear();

  // Calls f(id) once for every entry filed under a cell of `s`, and for
  // every oversized one; some may lie beside the box the span came from.
  template <class F>
  void Query(const Span& s, F&& f) {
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
    if (s.oversized) {
      // A huge region: everything filed.
      for (uint32_t id = 0; id < entries_.size(); ++id)
        if (entries_[id].filed) visit(id);
      return;
    }
    if (count_ == 0) return;
    for (int32_t x = s.x0; x <= s.x1; ++x)
      for (int32_t z = s.z0; z <= s.z1; ++z) {
        const uint32_t c = Find(x, z);
        if (c == kNone) continue;
        for (uint32_t id : cells_[c]) visit(id);
      }
  }

 private:
  static constexpr uint32_t kNone = ~0u;
  static constexpr std::size_t kCellRoom = 8;
  struct Entry {
    Span span;
    bool filed = false;
  };
  // Cells by coordinates in an open-addressed table; cells are never taken
  // out, so a floor walked once has all its cells and stops allocating.
  struct Slot {
    uint64_t key = 0;
    uint32_t cell = kNone;
  };

  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  static std::size_t Hash(uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }
  uint32_t Find(int32_t x, int32_t z) const {
    const uint64_t key = Key(x, z);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.cell == kNone) return kNone;
      if (s.key == key) return s.cell;
    }
  }
  std::vector<uint32_t>& CellAt(int32_t x, int32_t z);
  void Unfile(uint32_t id, const Span& s);

  float perCell_;
  std::vector<Entry> entries_;  // by id
  std::vector<uint32_t> seen_;  // by id: the query that last met it
  uint32_t stamp_ = 0;
  std::vector<Slot> slots_;     // a power of two long, at most half full
  std::size_t count_ = 0;       // cells made
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> oversized_;
};

}  // namespace bistro
