#pragma once
// The device's vibration library as the game sees it. Nothing vibrates in a
// headless run; every request is kept with the moment it was made so tests
// and dumps can tell which feedback the player would have felt, and when.
#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/fields.h"

namespace bistro {

struct GameTime;

enum class HapticPulse { Light, Medium, Soft, Success, Warning };

template <>
struct EnumTraits<HapticPulse> {
  static constexpr std::string_view name = "HapticPulse";
  static constexpr EnumEntry entries[] = {
      {"Light", 0}, {"Medium", 1}, {"Soft", 2}, {"Success", 3}, {"Warning", 4}};
};

struct HapticRecord {
  double time = 0;          // world seconds when requested
  bool continuous = false;  // a continuous vibration rather than a pulse
  HapticPulse pulse = HapticPulse::Light;  // meaningful for pulses only
  float intensity = 0;      // the rest for continuous vibrations only
  float sharpness = 0;
  float duration = 0;
};

class Haptics {
 public:
  // The clock requests are stamped with; unbound requests read time 0.
  void Bind(const GameTime* time) { time_ = time; }

  void Pulse(HapticPulse kind);
  void Continuous(float intensity, float sharpness, float duration);

  const std::vector<HapticRecord>& records() const { return records_; }
  std::size_t Count(HapticPulse kind) const;
  std::size_t ContinuousCount() const;
  void Clear() { records_.clear(); }

  // [{"time", "kind"} | {"time", "kind": "Continuous", "intensity", "sharpness", "duration"}]
  nlohmann::json ToJson() const;

 private:
  double Now() const;

  const GameTime* time_ = nullptr;
  std::vector<HapticRecord> records_;
};

}  // namespace bistro
