/*
 * Checks a key and turns written text into an int or a float for the settings store. The kind the
 * parser picks decides which setter PutStoreValue calls. A refusal returns false with a message
 * and leaves the output value untouched.
 */
#include "runner/store_value.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace bistro {

bool ValidStoreKey(const std::string& key, std::string& error) {
  if (key.empty()) {
    error = "the KEY is empty";
    return false;
  }
  // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
  // characters.
  for (char c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      error = "the KEY holds a control character";
      return false;
    }
  return true;
}

bool ParseStoreValue(const std::string& text, SettingsStore::Value& out, std::string& error) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The decimal point alone picks the branch: 3 becomes an int and 3.0 a float, while 1e5 stops at
  // the e as an int and is refused.
  if (text.find('.') == std::string::npos) {
    long long i = 0;
    auto [p, ec] = std::from_chars(begin, end, i);
    if (ec == std::errc() && p == end && i >= INT_MIN && i <= INT_MAX) {
      out = {SettingsStore::Kind::Int, static_cast<int>(i), 0};
      return true;
    }
    // 3000000000 fits a long long but not an int, so it gets here without a conversion error.
    if ((ec == std::errc::result_out_of_range || ec == std::errc()) && p == end) {
      error = "'" + text + "' is out of range for an int (write a decimal point for a float)";
      return false;
    }
  } else {
    double d = 0;
    auto [p, ec] = std::from_chars(begin, end, d);
    if (ec == std::errc() && p == end && std::isfinite(d)) {
      if (std::fabs(d) > FLT_MAX) {
        error = "'" + text + "' is out of range for a float";
        return false;
      }
      out = {SettingsStore::Kind::Float, 0, static_cast<float>(d)};
      return true;
    }
    if (ec == std::errc::result_out_of_range && p == end) {
      error = "'" + text + "' is out of range for a float";
      return false;
    }
  }
  error = "expected an int, or a float with a decimal point, for VALUE, got '" + text + "'";
  return false;
}

void PutStoreValue(SettingsStore& store, const std::string& key, const SettingsStore::Value& value) {
  if (value.kind == SettingsStore::Kind::Int) store.SetInt(key, value.intValue);
  else store.SetFloat(key, value.floatValue);
}

}  // namespace bistro
