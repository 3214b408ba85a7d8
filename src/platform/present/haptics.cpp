/*
 * Logs vibration requests in a bounded ring and counts them by kind. Pulse and Continuous each
 * stamp a record with the bound clock, pass it to Keep and raise a counter. The counters go on
 * rising after old records are overwritten, which is how dropped requests can be told.
 */
#include "platform/present/haptics.h"

#include <numeric>
#include <string>

#include "platform/time/scheduler.h"

namespace bistro {

double Haptics::Now() const { return time_ != nullptr ? time_->time : 0.0; }

void Haptics::Keep(const HapticRecord& r) {
  if (kept_.size() < kKept) {
    // Reserving the whole ring at the first request means an unused instance holds no buffer and
    // later pushes never reallocate.
    if (kept_.capacity() == 0) kept_.reserve(kKept);
    kept_.push_back(r);
    return;
  }
  // Overwrites the oldest record, then moves next_ on to the new oldest.
  kept_[next_] = r;
  next_ = (next_ + 1) % kKept;
}

void Haptics::Pulse(HapticPulse kind) {
  HapticRecord r;
  r.time = Now();
  r.pulse = kind;
  Keep(r);
  ++pulses_[static_cast<std::size_t>(kind)];
}

void Haptics::Continuous(float intensity, float sharpness, float duration) {
  HapticRecord r;
  r.time = Now();
  r.continuous = true;
  r.intensity = intensity;
  r.sharpness = sharpness;
  r.duration = duration;
  Keep(r);
  ++continuous_;
}

std::vector<HapticRecord> Haptics::records() const {
  std::vector<HapticRecord> out;
  out.reserve(kept_.size());
  // With a full ring and next_ at 3, reading runs from slot 3 to 999, then 0 to 2. Until the ring
  // fills, next_ is 0 and slots are already in order.
  for (std::size_t i = 0; i < kept_.size(); ++i) out.push_back(kept_[(next_ + i) % kept_.size()]);
  return out;
}

std::size_t Haptics::TotalCount() const {
  return std::accumulate(pulses_.begin(), pulses_.end(), continuous_);
}

void Haptics::Clear() {
  kept_.clear();
  next_ = 0;
  pulses_.fill(0);
  continuous_ = 0;
}

nlohmann::json Haptics::ToJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const HapticRecord& r : records()) {
    nlohmann::json j;
    j["time"] = r.time;
    if (r.continuous) {
      j["kind"] = "Continuous";
      j["intensity"] = r.intensity;
      j["sharpness"] = r.sharpness;
      j["duration"] = r.duration;
    } else {
      j["kind"] = std::string(EnumName(r.pulse));
    }
    out.push_back(std::move(j));
  }
  return out;
}

nlohmann::json Haptics::CountsJson() const {
  nlohmann::json out = nlohmann::json::object();
  for (const EnumEntry& e : EnumTraits<HapticPulse>::entries)
    out[std::string(e.name)] = pulses_[static_cast<std::size_t>(e.value)];
  out["Continuous"] = continuous_;
  return out;
}

}  // namespace bistro
