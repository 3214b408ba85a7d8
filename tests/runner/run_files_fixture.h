#pragma once
// A folder of its own for each test of the command line, for the scenes,
// scripts, saves and outputs a run reads and writes, gone after the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace bistro::testing {

class RunFilesFixture : public ::testing::Test {
 protected:
  // `prefix` names the folder, with the test's name and the process id, so
  // that tests run side by side never share one.
  explicit RunFilesFixture(std::string prefix) : prefix_(std::move(prefix)) {}

  std::filesystem::path dir;
  std::ostringstream out, err;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string File(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string prefix_;
};

}  // namespace bistro::testing
