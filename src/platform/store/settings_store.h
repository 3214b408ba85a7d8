#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bistro {

// Named ints and floats that outlive a run. Writes stay in memory until
// Flush(). A key has one kind at a time: reading it as the other kind gives
// the default, and writing it as the other kind replaces it.
class SettingsStore {
 public:
  enum class Kind { Int, Float };

  struct Value {
    Kind kind = Kind::Int;
    int intValue = 0;      // meaningful when kind is Int
    float floatValue = 0;  // meaningful when kind is Float
  };

  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0;
  };

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  virtual ~SettingsStore() = default;

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
  void DeleteKey(std::string_view key) { Remove(key); }

  virtual void Flush() = 0;
  // Sorted by key, for dumps.
  virtual std::vector<Entry> Entries() const = 0;

 protected:
  using ValueMap = std::map<std::string, Value, std::less<>>;
  static std::vector<Entry> EntriesOf(const ValueMap& values);

  virtual const Value* Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, Value value) = 0;
  virtual void Remove(std::string_view key) = 0;
};

// Keeps everything in memory; a flush only counts, so tests can see that the
// game asked for one.
class MemoryStore final : public SettingsStore {
 public:
  void Flush() override { ++flushCount_; }
  std::vector<Entry> Entries() const override { return EntriesOf(values_); }
  std::size_t flushCount() const { return flushCount_; }

 protected:
  const Value* Find(std::string_view key) const override;
  void Put(std::string_view key, Value value) override;
  void Remove(std::string_view key) override;

 private:
  ValueMap values_;
  std::size_t flushCount_ = 0;
};

}  // namespace bistro
