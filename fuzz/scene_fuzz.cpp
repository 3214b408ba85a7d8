// Feeds arbitrary bytes to the scene checker: whatever the file holds, the
// answer is a verdict, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/data/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bistro::SceneError error;
  bistro::CheckScene(text, "fuzz.json", error);
  return 0;
}
