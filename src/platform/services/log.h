#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace bistro {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string_view text;  // kept by the log, valid as long as the log
};

// The game's text log. Every line is kept so that headless runs can dump
// and check what was said; echoing to a stream is only for people watching.
// The game says the same few lines over and over (a customer going back to
// its pool, each wave's count), so each distinct text is kept once and the
// lines point at it: saying a line said before costs no allocation.
class Log {
 public:
  void Info(std::string_view line);
  void Error(std::string_view line);

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view substring) const;

  // nullptr turns the echo off again.
  void SetEcho(std::FILE* stream) { echo_ = stream; }
  void Clear() { lines_.clear(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Append(LogLevel level, std::string_view line);

  // Node-based, so a text stays where it is however many are added.
  std::unordered_set<std::string, TextHash, std::equal_to<>> texts_;
  std::vector<LogLine> lines_;
  std::FILE* echo_ = nullptr;
};

}  // namespace bistro
