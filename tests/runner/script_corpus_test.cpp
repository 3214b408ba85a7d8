// Every file in tests/corpus/script is an input that once troubled the script
// parser, or one of that kind: each parses or is refused with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runner/script.h"

namespace bistro {
namespace {

TEST(ScriptCorpusTest, EveryFileParsesOrIsRefusedOnOneLine) {
  const std::filesystem::path dir = "tests/corpus/script";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << "run from the source folder";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Script script;
    std::string error;
    if (!ParseScript(text, entry.path().filename().string(), script, error)) {
      EXPECT_NE(error, "");
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bistro
