#pragma once
// A top-down picture of the world as it stands: floors, colliders and zones,
// the walkable surface, spline paths, agents and where they are going, the
// player, and how much each stack holds. For a designer laying out a level,
// and for a look at where a run ended.
#include <string>

namespace bistro {

class World;

// The picture as SVG text, the same for the same world.
std::string SvgText(World& w);
// False, with `error` set, when the file cannot be written.
bool WriteSvg(World& w, const std::string& path, std::string& error);

}  // namespace bistro
