#include "platform/services/log.h"

namespace bistro {

void Log::Info(std::string_view line) { Append(LogLevel::Info, line); }

void Log::Error(std::string_view line) { Append(LogLevel::Error, line); }

bool Log::Contains(std::string_view substring) const {
  for (const LogLine& line : lines_) {
    if (line.text.find(substring) != std::string_view::npos) return true;
  }
  return false;
}

void Log::Append(LogLevel level, std::string_view line) {
  if (echo_ != nullptr) {
    // The text goes out as one write so lines of two logs sharing a stream
    // do not interleave mid-line.
    std::string out = level == LogLevel::Error ? "error: " : "";
    out.append(line);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), echo_);
  }
  auto text = texts_.find(line);
  if (text == texts_.end()) text = texts_.emplace(line).first;
  lines_.push_back({level, *text});
}

}  // namespace bistro
