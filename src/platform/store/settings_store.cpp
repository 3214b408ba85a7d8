/*
 * Typed reads and writes are reduced here to the virtual Find, Put and Remove, which MemoryStore
 * carries out on a sorted map held in memory.
 */
#include "platform/store/settings_store.h"

namespace bistro {

int SettingsStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  // No conversion is made: a key holding the float 2.5 gives def here.
  return v != nullptr && v->kind == Kind::Int ? v->intValue : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key);
  return v != nullptr && v->kind == Kind::Float ? v->floatValue : def;
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Put(key, Value{Kind::Int, value, 0});
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Put(key, Value{Kind::Float, 0, value});
}

std::vector<SettingsStore::Entry> SettingsStore::EntriesOf(const ValueMap& values) {
  std::vector<Entry> out;
  out.reserve(values.size());
  for (const auto& [key, v] : values) out.push_back({key, v.kind, v.intValue, v.floatValue});
  return out;
}

const SettingsStore::Value* MemoryStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  // Points into the map, so it is good only until the key is erased.
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::Put(std::string_view key, Value value) {
  // Searching by view first means a string is built just for a new key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

void MemoryStore::Remove(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace bistro
