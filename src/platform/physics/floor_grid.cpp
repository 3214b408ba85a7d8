#include "platform/physics/floor_grid.h"

#include <cmath>

namespace bistro {

namespace {
// Past this many cells a box is cheaper to meet on every query than to file.
constexpr int64_t kMaxCells = 64;
// Cell coordinates stay well inside int32 this way.
constexpr float kFarthest = 1.0e6f;
}  // namespace

FloorGrid::Span FloorGrid::SpanOf(const Bounds& b) const {
  Span s;
  const float lo[2] = {b.min.x, b.min.z}, hi[2] = {b.max.x, b.max.z};
  for (int k = 0; k < 2; ++k)
    if (!(std::fabs(lo[k]) <= kFarthest && std::fabs(hi[k]) <= kFarthest && lo[k] <= hi[k])) {
      s.oversized = true;
      return s;
    }
  s.x0 = static_cast<int32_t>(std::floor(lo[0] * perCell_));
  s.x1 = static_cast<int32_t>(std::floor(hi[0] * perCell_));
  s.z0 = static_cast<int32_t>(std::floor(lo[1] * perCell_));
  s.z1 = static_cast<int32_t>(std::floor(hi[1] * perCell_));
  const int64_t cells = (static_cast<int64_t>(s.x1) - s.x0 + 1) * (static_cast<int64_t>(s.z1) - s.z0 + 1);
  if (cells > kMaxCells) s = Span{0, 0, -1, -1, true};
  return s;
}

std::vector<uint32_t>& FloorGrid::CellAt(int32_t x, int32_t z) {
  if (const uint32_t c = count_ ? Find(x, z) : kNone; c != kNone) return cells_[c];
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.cell == kNone) continue;
      std::size_t i = Hash(s.key) & mask;
      while (slots_[i].cell != kNone) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  const uint64_t key = Key(x, z);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Hash(key) & mask;
  while (slots_[i].cell != kNone) i = (i + 1) & mask;
  const uint32_t c = static_cast<uint32_t>(count_++);
  slots_[i] = {key, c};
  if (c >= cells_.size()) {
    // Room for the zones of a cell and a few bodies passing through, so
    // walkers crossing the floor do not keep growing the lists one by one.
    cells_.emplace_back();
    cells_.back().reserve(kCellRoom);
  }
  return cells_[c];
}

void FloorGrid::Unfile(uint32_t id, const Span& s) {
  auto drop = [id](std::vector<uint32_t>& list) {
    auto it = std::find(list.begin(), list.end(), id);
    *it = list.back();
    list.pop_back();
  };
  if (s.oversized) {
    drop(oversized_);
    return;
  }
  for (int32_t x = s.x0; x <= s.x1; ++x)
    for (int32_t z = s.z0; z <= s.z1; ++z) drop(cells_[Find(x, z)]);
}

void FloorGrid::Place(uint32_t id, const Span& s) {
  if (id >= entries_.size()) {
    entries_.resize(id + 1);
    seen_.resize(id + 1, 0);
  }
  Entry& e = entries_[id];
  if (e.filed && e.span == s) return;  // the same cells as before
  if (e.filed) Unfile(id, e.span);
  e = {s, true};
  if (s.oversized) {
    oversized_.push_back(id);
    return;
  }
  for (int32_t x = s.x0; x <= s.x1; ++x)
    for (int32_t z = s.z0; z <= s.z1; ++z) CellAt(x, z).push_back(id);
}

void FloorGrid::Remove(uint32_t id) {
  if (id >= entries_.size() || !entries_[id].filed) return;
  Unfile(id, entries_[id].span);
  entries_[id] = {};
}

void FloorGrid::Clear() {
  // The cells' lists keep their capacity for the next world.
  for (auto& cell : cells_) cell.clear();
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
  oversized_.clear();
  std::fill(entries_.begin(), entries_.end(), Entry{});
}

}  // namespace bistro
