#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bistro {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsReport {
  std::string kind;  // "setup", "mission_started" or "mission_completed"
  int mission = 0;   // 0 for set-up
  AnalyticsParams params;
};

// The publisher's analytics SDK as the game sees it.
class AnalyticsSink {
 public:
  AnalyticsSink() = default;
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;
  virtual ~AnalyticsSink() = default;

  virtual void Setup() = 0;
  virtual void MissionStarted(int mission, const AnalyticsParams& params) = 0;
  virtual void MissionCompleted(int mission, const AnalyticsParams& params) = 0;
  virtual const std::vector<AnalyticsReport>& reports() const = 0;
};

class MemoryAnalytics : public AnalyticsSink {
 public:
  void Setup() override;
  void MissionStarted(int mission, const AnalyticsParams& params) override;
  void MissionCompleted(int mission, const AnalyticsParams& params) override;
  const std::vector<AnalyticsReport>& reports() const override { return reports_; }

 protected:
  virtual void Record(AnalyticsReport report);

 private:
  std::vector<AnalyticsReport> reports_;
};

// Also appends every report to a file as one JSON object per line. Reports
// must never stop the game: a file that cannot be written is named once on
// stderr and then left alone, while the reports are still kept in memory.
class JsonLinesAnalytics final : public MemoryAnalytics {
 public:
  explicit JsonLinesAnalytics(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  bool failed() const { return failed_; }

 protected:
  void Record(AnalyticsReport report) override;

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void Fail(const std::string& what, int error);

  std::string path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  bool failed_ = false;
};

}  // namespace bistro
