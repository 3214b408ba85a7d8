#include "platform/services/random.h"

#include <algorithm>

namespace bistro {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Any odd increment picks a stream; this is the one of the PCG reference
// demo (stream 54), so its published outputs can check ours.
constexpr uint64_t kIncrement = (54ULL << 1u) | 1u;
constexpr uint32_t kValueBits = 24;  // what a float mantissa holds exactly
constexpr float kValueMax = static_cast<float>((1u << kValueBits) - 1u);

}  // namespace

void Random::Seed(uint64_t seed) {
  state_ = 0;
  NextUInt();
  state_ += seed;
  NextUInt();
}

uint32_t Random::NextUInt() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejecting the low 2^32 mod span draws keeps every result equally likely.
  uint32_t threshold = (0u - span) % span;
  uint32_t r;
  do {
    r = NextUInt();
  } while (r < threshold);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + (r % span));
}

float Random::Value() { return static_cast<float>(NextUInt() >> (32u - kValueBits)) / kValueMax; }

float Random::Range(float min, float max) {
  float t = Value();
  // This form lands exactly on both ends and cannot overflow for finite ends.
  float v = min * (1.0f - t) + max * t;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

DiscPoint Random::InsideUnitCircle() {
  // Rejection from the square: uniform and free of libm, whose sin and cos
  // differ between platforms in the last bits.
  for (;;) {
    float x = Range(-1.0f, 1.0f);
    float y = Range(-1.0f, 1.0f);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace bistro
