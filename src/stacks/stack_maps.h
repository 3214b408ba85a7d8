#pragma once
// Per-kind tuning of a typed carry stack: the spacing and the capacity it
// takes on for each kind it may carry. Authored as lists of {type, value}
// records, e.g. "PoolBasedCapacities": [{"type": "Tray", "value": 5}, ...].
#include <string_view>
#include <vector>

#include "shared/pool_types.h"
#include "platform/data/fields.h"
#include "platform/core/math.h"

namespace bistro {

template <class V>
struct StackMapEntry {
  PoolTypes type = PoolTypes::None;
  V value{};
  void Describe(FieldVisitor& v) {
    Field(v, "type", type);
    Field(v, "value", value);
  }
};

template <class V>
struct StackMap {
  std::vector<StackMapEntry<V>> entries;

  // None when the kind has no entry. The first entry of a kind wins.
  const V* Find(PoolTypes type) const {
    for (const auto& e : entries)
      if (e.type == type) return &e.value;
    return nullptr;
  }
  bool Contains(PoolTypes type) const { return Find(type) != nullptr; }
  // Replaces the kind's value, or appends an entry for it.
  void Set(PoolTypes type, V value) {
    for (auto& e : entries)
      if (e.type == type) {
        e.value = value;
        return;
      }
    entries.push_back({type, value});
  }
};

// Spacing (XSpace, YSpace, ZSpace) by kind.
using StackSpaceDictionary = StackMap<Vec3>;
// Capacity by kind.
using StackCapacityDictionary = StackMap<int>;

template <class V>
void Field(FieldVisitor& v, std::string_view n, StackMap<V>& map) {
  Field(v, n, map.entries);
}

}  // namespace bistro
