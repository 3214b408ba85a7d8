/*
 * Feeds text to ParseStoreValue and ValidStoreKey and compares kind, number and error wording,
 * then sends typed values through PutStoreValue into a MemoryStore and reads them back. The
 * decimal point picks the kind, so 3 is an int, 6.0 a float and 1e3 is refused. A refused text is
 * judged by its message alone, not by what is left in the value.
 */
#include "runner/store_value.h"

#include <gtest/gtest.h>

namespace bistro {
namespace {

TEST(StoreValueTest, AnIntUnlessThereIsADecimalPoint) {
  using K = SettingsStore::Kind;
  struct Case {
    const char* text;
    bool ok;
    K kind;
    double value;
  };
  const Case cases[] = {
      {"3", true, K::Int, 3},
      {"-7", true, K::Int, -7},
      {"0", true, K::Int, 0},
      {"2147483647", true, K::Int, 2147483647},
      {"-2147483648", true, K::Int, -2147483648.0},
      {"2147483648", false, K::Int, 0},
      {"2.5", true, K::Float, 2.5},
      {"6.0", true, K::Float, 6},
      {"-0.25", true, K::Float, -0.25},
      {"1.5e3", true, K::Float, 1500},
      {"1e3", false, K::Int, 0},  // no decimal point, and not a whole number as written
      {"1.0e39", false, K::Float, 0},
      {"nan", false, K::Int, 0},
      {"inf", false, K::Int, 0},
      {"", false, K::Int, 0},
      {"+3", false, K::Int, 0},
      {" 3", false, K::Int, 0},
      {"3x", false, K::Int, 0},
      {"lots", false, K::Int, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SettingsStore::Value v;
    std::string error;
    // ASSERT ends the test at the first row with the wrong verdict, so the fields below are read
    // only after a parse that went as the row expects.
    ASSERT_EQ(ParseStoreValue(c.text, v, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;  // names the value
      continue;
    }
    EXPECT_EQ(v.kind, c.kind);
    // Only the field that belongs to the kind is compared. The float rows (2.5, 6, -0.25, 1500)
    // are exact in binary, so plain equality holds.
    EXPECT_EQ(c.kind == K::Int ? static_cast<double>(v.intValue) : static_cast<double>(v.floatValue), c.value);
  }
}

TEST(StoreValueTest, KeysMustBeThereAndPrintable) {
  std::string error;
  EXPECT_TRUE(ValidStoreKey("money", error));
  EXPECT_TRUE(ValidStoreKey("Main Counter level0", error));  // object names may have spaces
  EXPECT_FALSE(ValidStoreKey("", error));
  EXPECT_EQ(error, "the KEY is empty");
  EXPECT_FALSE(ValidStoreKey("a\nb", error));
  EXPECT_EQ(error, "the KEY holds a control character");
}

TEST(StoreValueTest, AValueIsWrittenAsItsKind) {
  MemoryStore store;
  PutStoreValue(store, "money", {SettingsStore::Kind::Int, 100, 0});
  PutStoreValue(store, "PlayerX", {SettingsStore::Kind::Float, 0, 2.5f});
  EXPECT_EQ(store.GetInt("money"), 100);
  EXPECT_EQ(store.GetFloat("PlayerX"), 2.5f);
  // The fallback -1 coming back shows that the lookup missed, although the key exists as an int.
  EXPECT_EQ(store.GetFloat("money", -1), -1);  // an int is not read as a float
}

}  // namespace
}  // namespace bistro
