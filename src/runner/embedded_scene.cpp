#include "runner/embedded_scene.h"

namespace bistro {

namespace {
// Generated from scenes/default.json at build time.
constexpr std::string_view kText =
#include "embedded_scene.inc"
    ;
}  // namespace

std::string_view EmbeddedSceneText() { return kText; }

}  // namespace bistro
