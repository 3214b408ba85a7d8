#include "platform/services/log.h"

#include <utility>

namespace bistro {

void Log::Info(std::string line) { Append(LogLevel::Info, std::move(line)); }

void Log::Error(std::string line) { Append(LogLevel::Error, std::move(line)); }

bool Log::Contains(std::string_view substring) const {
  for (const LogLine& line : lines_) {
    if (line.text.find(substring) != std::string::npos) return true;
  }
  return false;
}

void Log::Append(LogLevel level, std::string line) {
  if (echo_ != nullptr) {
    // The text goes out as one write so lines of two logs sharing a stream
    // do not interleave mid-line.
    std::string out = level == LogLevel::Error ? "error: " + line : line;
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), echo_);
  }
  lines_.push_back({level, std::move(line)});
}

}  // namespace bistro
