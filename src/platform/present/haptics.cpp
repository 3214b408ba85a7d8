#include "platform/present/haptics.h"

#include <algorithm>
#include <string>

#include "platform/time/scheduler.h"

namespace bistro {

double Haptics::Now() const { return time_ != nullptr ? time_->time : 0.0; }

void Haptics::Pulse(HapticPulse kind) {
  HapticRecord r;
  r.time = Now();
  r.pulse = kind;
  records_.push_back(r);
}

void Haptics::Continuous(float intensity, float sharpness, float duration) {
  HapticRecord r;
  r.time = Now();
  r.continuous = true;
  r.intensity = intensity;
  r.sharpness = sharpness;
  r.duration = duration;
  records_.push_back(r);
}

std::size_t Haptics::Count(HapticPulse kind) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [kind](const HapticRecord& r) {
    return !r.continuous && r.pulse == kind;
  }));
}

std::size_t Haptics::ContinuousCount() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](const HapticRecord& r) { return r.continuous; }));
}

nlohmann::json Haptics::ToJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const HapticRecord& r : records_) {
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

}  // namespace bistro
