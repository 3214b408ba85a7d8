#include "platform/services/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace bistro {
namespace {

std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string out;
  for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<char>(c));
  return out;
}

TEST(LogTest, KeepsLinesInOrderWithTheirLevel) {
  Log log;
  log.Info("Started Main Mission ID: 1");
  log.Error("no table in the scene");
  log.Info("");

  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[0].text, "Started Main Mission ID: 1");
  EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[1].text, "no table in the scene");
  EXPECT_EQ(log.lines()[2].text, "");
}

// A text is kept once however often it is said, and each line keeps its own
// level and place; lines said long ago still read right after thousands of
// new texts (short ones too, which a string keeps inside itself).
TEST(LogTest, RepeatedTextsKeepEveryLineAndOldLinesStayReadable) {
  Log log;
  log.Info("costumer pool return");
  log.Info("ok");
  log.Error("costumer pool return");
  for (int i = 0; i < 5000; ++i) log.Info("Customer Count: " + std::to_string(i % 2000));
  log.Info("costumer pool return");

  ASSERT_EQ(log.lines().size(), 5004u);
  EXPECT_EQ(log.lines()[0].text, "costumer pool return");
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[1].text, "ok");
  EXPECT_EQ(log.lines()[2].text, "costumer pool return");
  EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[3].text, "Customer Count: 0");
  EXPECT_EQ(log.lines()[2003].text, "Customer Count: 0");
  EXPECT_EQ(log.lines()[2002].text, "Customer Count: 1999");
  EXPECT_EQ(log.lines()[5002].text, "Customer Count: 999");
  EXPECT_EQ(log.lines()[5003].text, "costumer pool return");
  // The same text said twice is the same text kept.
  EXPECT_EQ(log.lines()[0].text.data(), log.lines()[5003].text.data());

  // A line said from a buffer that is gone afterwards is the log's own copy.
  {
    std::string said = "a counter of Taco registered twice";
    log.Error(said);
    said.assign(said.size(), '?');
  }
  EXPECT_EQ(log.lines().back().text, "a counter of Taco registered twice");
  EXPECT_TRUE(log.Contains("Taco registered"));
}

TEST(LogTest, ContainsLooksInsideEveryLine) {
  Log log;
  EXPECT_FALSE(log.Contains(""));  // nothing logged, nothing contained
  log.Info("level1_Grill_purchased150");
  log.Error("second line");
  EXPECT_TRUE(log.Contains("_purchased150"));
  EXPECT_TRUE(log.Contains("second"));
  EXPECT_TRUE(log.Contains(""));
  EXPECT_FALSE(log.Contains("purchased 150"));
  EXPECT_FALSE(log.Contains("level1_Grill_purchased150second"));  // no match across lines

  log.Clear();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(log.Contains("second"));
}

TEST(LogTest, EchoesOnlyWhileAStreamIsSet) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> stream(std::tmpfile(), &std::fclose);
  ASSERT_NE(stream, nullptr);
  Log log;
  log.Info("before");
  log.SetEcho(stream.get());
  log.Info("shown");
  log.Error("broken");
  log.SetEcho(nullptr);
  log.Info("after");

  EXPECT_EQ(ReadAll(stream.get()), "shown\nerror: broken\n");
  EXPECT_EQ(log.lines().size(), 4u);  // echoing does not change what is kept
}

}  // namespace
}  // namespace bistro
