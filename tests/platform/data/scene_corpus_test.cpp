// Every file in tests/corpus/scene is an input that once crashed the loader,
// hung it or ran it out of memory, or one of that kind. Each must now come
// back with a verdict: loaded, or refused with one line.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/scene_file.h"
#include "testkit/corpus.h"

namespace bistro {
namespace {

TEST(SceneCorpusTest, EveryFileGetsAVerdictOnOneLine) {
  const int files =
      testkit::ForEachCorpusFile("tests/corpus/scene", [](const std::string& name, const std::string& text) {
        SceneError error;
        if (!CheckScene(text, name, error)) {
          const std::string line = error.ToString();
          EXPECT_NE(error.message, "");
          EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
      });
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bistro
