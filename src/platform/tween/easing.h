#pragma once
// Easing curves for tweens: progress in [0, 1] in, shaped progress out. The
// Back curves overshoot, so their output leaves [0, 1] on the way.
#include <cstdint>
#include <string_view>

#include "platform/data/fields.h"

namespace bistro {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InSine,
  OutSine,
  InOutSine,
  OutCubic,
  InBack,
  OutBack,
  InOutBack,
};

// What every tween eases by unless it is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Exactly 0 at t <= 0 and exactly 1 at t >= 1, so finished tweens land on
// their end values without drift.
float Evaluate(Ease ease, float t);

template <>
struct EnumTraits<Ease> {
  static constexpr std::string_view name = "Ease";
  static constexpr EnumEntry entries[] = {{"Linear", 0},    {"InQuad", 1},    {"OutQuad", 2},
                                          {"InOutQuad", 3}, {"InSine", 4},    {"OutSine", 5},
                                          {"InOutSine", 6}, {"OutCubic", 7},  {"InBack", 8},
                                          {"OutBack", 9},   {"InOutBack", 10}};
};

}  // namespace bistro
