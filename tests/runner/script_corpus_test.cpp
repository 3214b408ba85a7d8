// Every file in tests/corpus/script is an input that once troubled the script
// parser, or one of that kind: each parses or is refused with one line.
#include <gtest/gtest.h>

#include <string>

#include "runner/script.h"
#include "testkit/corpus.h"

namespace bistro {
namespace {

TEST(ScriptCorpusTest, EveryFileParsesOrIsRefusedOnOneLine) {
  const int files =
      testkit::ForEachCorpusFile("tests/corpus/script", [](const std::string& name, const std::string& text) {
        Script script;
        std::string error;
        if (!ParseScript(text, name, script, error)) {
          EXPECT_NE(error, "");
          EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
      });
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bistro
