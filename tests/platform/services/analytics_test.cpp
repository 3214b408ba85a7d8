/*
 * Checks two analytics sinks through the same short run of reports: one that keeps them in memory
 * and one that also appends each as a line of JSON to a file. ReportAFewThings() drives either
 * sink through the shared AnalyticsSink interface, and ReadLines() reads the file back as parsed
 * objects. The file tests work in a temporary folder of their own, which the fixture makes and
 * removes.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bistro {
namespace {

namespace fs = std::filesystem;

// A line that is not valid JSON makes parse throw, which fails the test. A file that cannot be
// opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<nlohmann::json> out;
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// What the mission reporting sends: one "MainLevel" parameter.
AnalyticsParams MainLevel(int mission) { return {{"MainLevel", std::to_string(mission)}}; }

void ReportAFewThings(AnalyticsSink& sink) {
  sink.Setup();
  sink.MissionStarted(1, MainLevel(1));
  sink.MissionCompleted(1, MainLevel(1));
}

TEST(MemoryAnalyticsTest, KeepsReportsInOrder) {
  MemoryAnalytics analytics;
  ReportAFewThings(analytics);

  const std::vector<AnalyticsReport>& reports = analytics.reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].kind, "setup");
  // Setup belongs to no mission and is reported with mission 0.
  EXPECT_EQ(reports[0].mission, 0);
  EXPECT_TRUE(reports[0].params.empty());
  EXPECT_EQ(reports[1].kind, "mission_started");
  EXPECT_EQ(reports[1].mission, 1);
  EXPECT_EQ(reports[1].params, MainLevel(1));
  EXPECT_EQ(reports[2].kind, "mission_completed");
  EXPECT_EQ(reports[2].mission, 1);
  EXPECT_EQ(reports[2].params, MainLevel(1));
}

class JsonLinesAnalyticsTest : public testing::Test {
 protected:
  JsonLinesAnalyticsTest() {
    // The test name and process id keep test processes running side by side out of each other's
    // folder. Removing the folder first clears what an interrupted run with the same id may have
    // left.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("bistro-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~JsonLinesAnalyticsTest() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(JsonLinesAnalyticsTest, AppendsOneObjectPerReport) {
  fs::path path = dir_ / "analytics.jsonl";
  // The temporary stream closes at the end of this statement, so the earlier line is in the file
  // before the sink opens it.
  std::ofstream(path) << "{\"kind\":\"earlier run\"}\n";
  {
    JsonLinesAnalytics analytics(path.string());
    ReportAFewThings(analytics);
    // The quote and the line break in this key must be escaped; a raw line break would split the
    // report over two lines and ReadLines() would fail to parse them.
    analytics.MissionStarted(2, {{"MainLevel", "2"}, {"a \"quoted\"\nvalue", "z"}, {"b", "y"}});
    EXPECT_EQ(analytics.reports().size(), 4u);
    EXPECT_FALSE(analytics.failed());
  }
  std::vector<nlohmann::json> lines = ReadLines(path);
  // One earlier line, three from ReportAFewThings() and the extra mission start.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["kind"], "earlier run");
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"kind":"setup","mission":0,"params":{}})"));
  EXPECT_EQ(lines[2], nlohmann::json::parse(
                          R"({"kind":"mission_started","mission":1,"params":{"MainLevel":"1"}})"));
  EXPECT_EQ(lines[3],
            nlohmann::json::parse(
                R"({"kind":"mission_completed","mission":1,"params":{"MainLevel":"1"}})"));
  EXPECT_EQ(lines[4]["params"]["a \"quoted\"\nvalue"], "z");
}

TEST_F(JsonLinesAnalyticsTest, OpensTheFileOnlyWhenThereIsSomethingToWrite) {
  fs::path path = dir_ / "analytics.jsonl";
  JsonLinesAnalytics analytics(path.string());
  EXPECT_FALSE(fs::exists(path));
  analytics.Setup();
  // The sink is still alive here, so the line cannot have been left waiting for its destructor to
  // write it.
  EXPECT_EQ(ReadLines(path).size(), 1u) << "each line reaches the file at once";
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnce) {
  // Two ways to fail: the first path cannot be opened because its folder is missing, while
  // /dev/full opens but refuses the data with a full-disk error.
  const std::vector<std::string> paths = {(dir_ / "no-folder" / "analytics.jsonl").string(),
                                          "/dev/full"};
  for (const std::string& path : paths) {
    if (path == "/dev/full" && !fs::exists(path)) continue;
    JsonLinesAnalytics analytics(path);
    testing::internal::CaptureStderr();
    ReportAFewThings(analytics);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(analytics.failed()) << path;
    EXPECT_EQ(analytics.reports().size(), 3u) << "reports are kept in memory all the same";
    EXPECT_NE(err.find(path), std::string::npos) << err;
    // The first and the last place of the path are the same, so it occurs exactly once although
    // three reports were tried.
    EXPECT_EQ(err.find(path), err.rfind(path)) << "reported once: " << err;
  }
}

}  // namespace
}  // namespace bistro
