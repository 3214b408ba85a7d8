#pragma once
// The default scene compiled into the binary: what `bistro run` plays when no
// scene is named, and the starting point for a designer's own scene.
#include <string_view>

namespace bistro {

std::string_view EmbeddedSceneText();
// The name the default scene goes by in messages.
inline constexpr const char* kEmbeddedSceneName = "default.json (embedded)";

}  // namespace bistro
