#pragma once
// Walks a folder of hostile inputs kept by the fuzzing rounds and hands each
// file's bytes to a check; returns how many files it read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bistro::testkit {

template <class Check>
int ForEachCorpusFile(const std::filesystem::path& dir, Check check) {
  if (!std::filesystem::is_directory(dir)) {
    ADD_FAILURE() << dir.string() << " is missing: run from the source folder";
    return 0;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    check(entry.path().filename().string(), text);
    ++files;
  }
  return files;
}

}  // namespace bistro::testkit
