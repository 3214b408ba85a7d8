#pragma once
// The device's vibration library as the game sees it. Nothing vibrates in a
// headless run; the requests are kept with the moment they were made so tests
// and dumps can tell which feedback the player would have felt, and when.
// Only the most recent requests are kept in full, so a run of a day holds no
// more than a run of a minute; how many of each kind there were is counted.
#include <array>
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
  // How many of the latest requests are kept in full.
  static constexpr std::size_t kKept = 1000;

  // The clock requests are stamped with; unbound requests read time 0.
  void Bind(const GameTime* time) { time_ = time; }

  void Pulse(HapticPulse kind);
  void Continuous(float intensity, float sharpness, float duration);

  // The kept requests, oldest first.
  std::vector<HapticRecord> records() const;
  // Every request since the start (or the last Clear), kept or not.
  std::size_t Count(HapticPulse kind) const { return pulses_[static_cast<std::size_t>(kind)]; }
  std::size_t ContinuousCount() const { return continuous_; }
  std::size_t TotalCount() const;
  // Requests older than the kept ones.
  std::size_t dropped() const { return TotalCount() - kept_.size(); }
  void Clear();

  // The kept requests: [{"time", "kind"} |
  //   {"time", "kind": "Continuous", "intensity", "sharpness", "duration"}]
  nlohmann::json ToJson() const;
  // Every request counted by kind: {"Light": n, ..., "Warning": n, "Continuous": n}
  nlohmann::json CountsJson() const;

 private:
  double Now() const;
  void Keep(const HapticRecord& r);

  const GameTime* time_ = nullptr;
  std::vector<HapticRecord> kept_;  // a ring once full; next_ is then the oldest
  std::size_t next_ = 0;
  std::array<std::size_t, std::size(EnumTraits<HapticPulse>::entries)> pulses_{};
  std::size_t continuous_ = 0;
};

}  // namespace bistro
