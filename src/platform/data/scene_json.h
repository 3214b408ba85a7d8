#pragma once
// Reading the JSON text of a scene file, before anything is built from it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bistro {

// Arrays and objects nested deeper than this anywhere in a scene file are
// refused: a level nests a few dozen deep at most, and everything that walks
// the parsed document (copying, merging templates, dumping) recurses.
inline constexpr std::size_t kMaxSceneNesting = 512;

struct SceneJsonError {
  int line = 0;        // 0 when the problem is not tied to a place in the text
  std::string where;   // JSON location, "objects[0].components[1]"
  std::string message;
};

// Parses `text` into `out`. Refuses what nlohmann would take silently or
// throw on: a key written twice in one object (the later would win), numbers
// too large for a double, and nesting beyond kMaxSceneNesting. Takes time
// and memory in proportion to the text.
bool ParseSceneJson(std::string_view text, nlohmann::json& out, SceneJsonError& error);

}  // namespace bistro
