// The compact money text of UIManager.
#include <charconv>
#include <string>
#include <string_view>

#include "frame/ui_manager.h"

namespace bistro {

namespace {

// "F" or "F<digits>" (either case) gives the decimals; anything else is
// written as "F2", the form the whole game uses.
int DecimalsOf(std::string_view format) {
  constexpr int kDefault = 2;
  constexpr int kMost = 15;
  if (format.empty() || (format[0] != 'F' && format[0] != 'f')) return kDefault;
  if (format.size() == 1) return kDefault;
  int decimals = 0;
  auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
  if (ec != std::errc() || end != format.data() + format.size() || decimals < 0 || decimals > kMost) return kDefault;
  return decimals;
}

// Fixed point with `decimals` places and always a point: the float's shortest
// decimal form rounded half away from zero, so 1.005 (as a float) gives 1.01
// as the phone's own formatting does, and no locale has a say.
std::string Fixed(float value, int decimals) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);

  // The digits kept, as one number, then rounded on the first one dropped.
  std::string digits(whole);
  for (int i = 0; i < decimals; ++i)
    digits += static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)] : '0';
  const std::size_t next = static_cast<std::size_t>(decimals);
  if (next < fraction.size() && fraction[next] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
    else ++digits[i - 1];
  }
  std::string out = negative ? "-" : "";
  const std::size_t wholeDigits = digits.size() - next;
  out.append(digits, 0, wholeDigits);
  if (decimals > 0) out.append(".").append(digits, wholeDigits, next);
  return out;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

std::string UIManager::ValueText(long long value, std::string_view type, std::string_view dotOperator) {
  const int decimals = DecimalsOf(dotOperator);
  std::string text;
  if (value >= 1'000'000'000) {
    text = Fixed(static_cast<float>(value) / 1'000'000'000.0f, decimals) + "B";
  } else if (value >= 1'000'000) {
    text = Fixed(static_cast<float>(value) / 1'000'000.0f, decimals) + "M";
  } else if (value >= 1'000) {
    text = Fixed(static_cast<float>(value) / 1'000.0f, decimals) + "K";
  } else {
    text = std::to_string(value);
  }
  std::string out(type);
  out += MoneyFormat(std::move(text));
  return out;
}

std::string UIManager::MoneyFormat(std::string amount) {
  if (amount.find(".00") != std::string::npos) {
    ReplaceAll(amount, ".00", "");
  } else if (amount.find("0K") != std::string::npos) {
    ReplaceAll(amount, "0K", "K");
  } else if (amount.find("0M") != std::string::npos) {
    ReplaceAll(amount, "0M", "M");
  }
  return amount;
}

}  // namespace bistro
