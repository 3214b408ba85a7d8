/*
 * Collects analytics reports in memory and, in the derived sink, also as lines in a file. Setup
 * and the mission calls build a report and pass it to the virtual Record, so the override sees
 * each of them. It writes the line first, then hands the report to the base.
 */
#include "platform/services/analytics.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

namespace bistro {

void MemoryAnalytics::Setup() { Record({"setup", 0, {}}); }

void MemoryAnalytics::MissionStarted(int mission, const AnalyticsParams& params) {
  Record({"mission_started", mission, params});
}

void MemoryAnalytics::MissionCompleted(int mission, const AnalyticsParams& params) {
  Record({"mission_completed", mission, params});
}

void MemoryAnalytics::Record(AnalyticsReport report) { reports_.push_back(std::move(report)); }

void JsonLinesAnalytics::Record(AnalyticsReport report) {
  if (!failed_) {
    // Parameters keep the order they were given in.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated name keeps its first position but takes the last value in the file, while memory
    // holds both pairs.
    for (const auto& [name, value] : report.params) params[name] = value;
    nlohmann::ordered_json line = {
        {"kind", report.kind}, {"mission", report.mission}, {"params", std::move(params)}};
    // Invalid UTF-8 in a parameter is written replaced rather than thrown.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');

    // Opened at the first report, in append mode, so earlier contents stay. After a failed open
    // file_ is null and the write below is skipped.
    if (!file_) {
      file_.reset(std::fopen(path_.c_str(), "a"));
      if (!file_) Fail("could not be opened", errno);
    }
    if (file_) {
      // Flushed line by line so a crash loses at most the line being written.
      if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size() ||
          std::fflush(file_.get()) != 0) {
        Fail("could not be written", errno);
      }
    }
  }
  // Comes last because it moves the report away, and runs even after a file failure.
  MemoryAnalytics::Record(std::move(report));
}

void JsonLinesAnalytics::Fail(const std::string& what, int error) {
  failed_ = true;
  file_.reset();
  std::string reason = error != 0 ? std::generic_category().message(error) : "unknown error";
  std::fprintf(stderr, "Analytics file %s %s (%s); reports are no longer written to it.\n",
               path_.c_str(), what.c_str(), reason.c_str());
}

}  // namespace bistro
