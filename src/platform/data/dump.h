#pragma once
// The world as JSON, for headless runs and tests: every object with its
// placement and components, the store, the log, analytics reports and
// haptic pulses. Numbers are rounded to 4 decimals, so the same run always
// dumps the same bytes.
#include <nlohmann/json.hpp>
#include <string>

namespace bistro {

class Component;
class GameObject;
class World;

// Keys keep the order they are written in, so a dump reads top-down:
// name before components, components before children.
nlohmann::ordered_json DumpWorld(World& world);
nlohmann::ordered_json DumpObject(GameObject& object);
// {"component", "enabled", then the authored fields}.
nlohmann::ordered_json DumpComponent(Component& component);

// Rounds every float in `j` to 4 decimals, and -0 to 0.
void RoundNumbers(nlohmann::ordered_json& j);

// Two-space indented, lists of plain values on one line, a final newline.
std::string DumpText(World& world);
// False with `error` set when the file cannot be written.
bool WriteDump(World& world, const std::string& path, std::string& error);

}  // namespace bistro
