#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "frame/ui_manager.h"

namespace bistro {
namespace {

struct ValueCase {
  long long value;
  const char* type;
  const char* format;
  const char* text;
};

const ValueCase kValueCases[] = {
    {0, "", "F2", "0"},
    {999, "", "F2", "999"},
    {1'000, "", "F2", "1K"},
    {1'050, "", "F2", "1.05K"},
    {1'500, "", "F2", "1.5K"},
    {10'500, "", "F2", "10.5K"},
    {10'000, "", "F2", "10K"},
    {100'000, "", "F2", "100K"},
    {1'005, "", "F2", "1.01K"},         // the decimal half goes up, as the phone rounds it
    {999'999, "", "F2", "1000K"},       // rounds up into the next thousand but stays K
    {2'000'000, "", "F2", "2M"},
    {1'500'000, "", "F2", "1.5M"},
    {12'340'000, "", "F2", "12.34M"},
    {1'500'000'000, "", "F2", "1.50B"},  // billions keep their trailing zero
    {2'000'000'000, "", "F2", "2B"},
    {3'250'000'000'000, "", "F2", "3250B"},
    {-5, "", "F2", "-5"},               // a balance below zero is written plainly
    {-2'000'000, "", "F2", "-2000000"},
    {250, "$", "F2", "$250"},
    {1'250, "$", "F2", "$1.25K"},
    {1'250, "", "F1", "1.3K"},
    {1'234, "", "F3", "1.234K"},
    {1'500, "", "F", "1.5K"},           // "F" alone means two decimals
};

TEST(ValueText, WritesThousandsMillionsAndBillionsCompactly) {
  for (const ValueCase& c : kValueCases)
    EXPECT_EQ(UIManager::ValueText(c.value, c.type, c.format), c.text)
        << c.value << " with '" << c.type << "' and " << c.format;
}

struct FormatCase {
  const char* in;
  const char* out;
};

const FormatCase kFormatCases[] = {
    {"1.00K", "1K"},
    {"10.50K", "10.5K"},
    {"1.50M", "1.5M"},
    {"2.00M", "2M"},
    {"1.50B", "1.50B"},     // no rule trims a B
    {"1.00B", "1B"},
    {"10.00K", "10K"},
    {"1.00.00", "1"},       // every ".00" goes
    {"1.20K 3.40K", "1.2K 3.4K"},
    {"1.00K 3.40K", "1K 3.40K"},  // only the first rule that matches applies
    {"100K", "10K"},        // the trimming knows nothing of numbers
    {"999", "999"},
    {"", ""},
};

TEST(MoneyFormat, AppliesTheFirstMatchingTrim) {
  for (const FormatCase& c : kFormatCases) EXPECT_EQ(UIManager::MoneyFormat(c.in), c.out) << c.in;
}

// A locale that writes decimals with a comma, as many phones do.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ValueText, WritesAPointWhateverTheLocale) {
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  bool commaCLocale = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "tr_TR.UTF-8"})
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaCLocale = true;
      break;
    }
  const std::string k = UIManager::ValueText(1'050, "", "F2");
  const std::string m = UIManager::ValueText(1'500'000, "", "F2");
  const std::string b = UIManager::ValueText(1'500'000'000, "", "F2");
  std::setlocale(LC_ALL, cBefore.c_str());
  std::locale::global(before);
  EXPECT_EQ(k, "1.05K");
  EXPECT_EQ(m, "1.5M");
  EXPECT_EQ(b, "1.50B");
  if (!commaCLocale) std::printf("note: no comma-decimal C locale is installed; checked the C++ locale only\n");
}

}  // namespace
}  // namespace bistro
