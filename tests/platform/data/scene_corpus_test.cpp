// Every file in tests/corpus/scene is an input that once crashed the loader,
// hung it or ran it out of memory, or one of that kind. Each must now come
// back with a verdict: loaded, or refused with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data/scene_file.h"

namespace bistro {
namespace {

TEST(SceneCorpusTest, EveryFileGetsAVerdictOnOneLine) {
  const std::filesystem::path dir = "tests/corpus/scene";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << "run from the source folder";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SceneError error;
    if (!CheckScene(text, entry.path().filename().string(), error)) {
      const std::string line = error.ToString();
      EXPECT_NE(error.message, "");
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bistro
