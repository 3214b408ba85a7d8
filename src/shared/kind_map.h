#pragma once
// A small map from pooled kind to a value, kept in the order kinds were added
// and authored as a list of {type, value} records, e.g.
// "PoolBasedCapacities": [{"type": "Tray", "value": 5}, ...]. The first entry
// of a kind wins a look-up.
#include <string_view>
#include <vector>

#include "platform/data/fields.h"
#include "shared/pool_types.h"

namespace bistro {

template <class V>
struct KindEntry {
  PoolTypes type = PoolTypes::None;
  V value{};
  void Describe(FieldVisitor& v) {
    Field(v, "type", type);
    Field(v, "value", value);
  }
};

template <class V>
struct KindMap {
  std::vector<KindEntry<V>> entries;

  // None when the kind has no entry.
  V* Find(PoolTypes type) {
    for (auto& e : entries)
      if (e.type == type) return &e.value;
    return nullptr;
  }
  const V* Find(PoolTypes type) const {
    for (const auto& e : entries)
      if (e.type == type) return &e.value;
    return nullptr;
  }
  bool Contains(PoolTypes type) const { return Find(type) != nullptr; }
  // Replaces the kind's value, or appends an entry for it.
  void Set(PoolTypes type, V value) {
    if (V* v = Find(type)) *v = value;
    else entries.push_back({type, value});
  }
  // False, and nothing changed, when the kind is already a key: the game's
  // registrations stop there.
  bool TryAdd(PoolTypes type, V value) {
    if (Contains(type)) return false;
    entries.push_back({type, value});
    return true;
  }
  int size() const { return static_cast<int>(entries.size()); }
};

template <class V>
void Field(FieldVisitor& v, std::string_view n, KindMap<V>& map) {
  Field(v, n, map.entries);
}

}  // namespace bistro
