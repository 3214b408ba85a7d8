// Feeds arbitrary bytes to the script parser: a script either parses or is
// refused with a line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runner/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bistro::Script script;
  std::string error;
  bistro::ParseScript(text, "fuzz.script", script, error);
  return 0;
}
