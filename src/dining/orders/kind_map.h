#pragma once
// A small map from dish kind to a value, kept in the order kinds were added,
// that refuses a second entry for a kind the way the game's registrations
// expect: the add fails and the caller stops there.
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
  // False, and nothing changed, when the kind is already a key.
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
