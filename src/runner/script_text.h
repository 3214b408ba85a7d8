#pragma once
// Number reading and writing that the script parser and the script's checks
// both use, so a time in a parse error and a value in a failed check read
// the same way.
#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/data/dump.h"

namespace bistro::script_text {

inline bool ParseInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

inline std::string Num(double d) {
  nlohmann::ordered_json j = d;
  RoundNumbers(j);
  std::string s = j.dump();
  if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
  return s;
}

}  // namespace bistro::script_text
