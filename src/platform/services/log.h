#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bistro {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// The game's text log. Every line is kept so that headless runs can dump
// and check what was said; echoing to a stream is only for people watching.
class Log {
 public:
  void Info(std::string line);
  void Error(std::string line);

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view substring) const;

  // nullptr turns the echo off again.
  void SetEcho(std::FILE* stream) { echo_ = stream; }
  void Clear() { lines_.clear(); }

 private:
  void Append(LogLevel level, std::string line);

  std::vector<LogLine> lines_;
  std::FILE* echo_ = nullptr;
};

}  // namespace bistro
