#include "platform/physics/floor_grid.h"

#include <algorithm>
#include <cmath>

namespace bistro {

namespace {
// Past this many cells a box is cheaper to meet on every query than to file.
constexpr int64_t kMaxCells = 64;
// Cell coordinates stay well inside int32 this way.
constexpr float kFarthest = 1.0e6f;
}  // namespace

bool FloorGrid::SpanOf(const Bounds& b, Span& s) const {
  const float lo[2] = {b.min.x, b.min.z}, hi[2] = {b.max.x, b.max.z};
  for (int k = 0; k < 2; ++k)
    if (!(std::fabs(lo[k]) <= kFarthest && std::fabs(hi[k]) <= kFarthest && lo[k] <= hi[k])) return false;
  s.x0 = static_cast<int32_t>(std::floor(lo[0] / cell_));
  s.x1 = static_cast<int32_t>(std::floor(hi[0] / cell_));
  s.z0 = static_cast<int32_t>(std::floor(lo[1] / cell_));
  s.z1 = static_cast<int32_t>(std::floor(hi[1] / cell_));
  const int64_t cells = (static_cast<int64_t>(s.x1) - s.x0 + 1) * (static_cast<int64_t>(s.z1) - s.z0 + 1);
  return cells <= kMaxCells;
}

std::vector<uint32_t>& FloorGrid::CellAt(int32_t x, int32_t z) {
  auto [it, added] = cellIndex_.try_emplace(Key(x, z), static_cast<uint32_t>(cells_.size()));
  if (added) cells_.emplace_back();
  return cells_[it->second];
}

void FloorGrid::Unfile(uint32_t id, const Span& s) {
  if (s.oversized) {
    auto it = std::find(oversized_.begin(), oversized_.end(), id);
    *it = oversized_.back();
    oversized_.pop_back();
    return;
  }
  for (int32_t x = s.x0; x <= s.x1; ++x)
    for (int32_t z = s.z0; z <= s.z1; ++z) {
      std::vector<uint32_t>& cell = cells_[cellIndex_.find(Key(x, z))->second];
      auto it = std::find(cell.begin(), cell.end(), id);
      *it = cell.back();
      cell.pop_back();
    }
}

void FloorGrid::Place(uint32_t id, const Bounds& b) {
  if (id >= spans_.size()) {
    spans_.resize(id + 1);
    seen_.resize(id + 1, 0);
  }
  Span s;
  s.filed = true;
  s.oversized = !SpanOf(b, s);
  if (s.oversized) s.x0 = s.z0 = 0, s.x1 = s.z1 = -1;
  Span& was = spans_[id];
  if (was == s) return;  // the same cells as before
  if (was.filed) Unfile(id, was);
  was = s;
  if (s.oversized) {
    oversized_.push_back(id);
    return;
  }
  for (int32_t x = s.x0; x <= s.x1; ++x)
    for (int32_t z = s.z0; z <= s.z1; ++z) CellAt(x, z).push_back(id);
}

void FloorGrid::Remove(uint32_t id) {
  if (id >= spans_.size() || !spans_[id].filed) return;
  Unfile(id, spans_[id]);
  spans_[id] = {};
}

void FloorGrid::Clear() {
  // The cells keep their capacity; only the entries go.
  for (auto& cell : cells_) cell.clear();
  oversized_.clear();
  std::fill(spans_.begin(), spans_.end(), Span{});
}

}  // namespace bistro
