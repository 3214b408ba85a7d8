#pragma once
// Test scripts for headless runs: at given times they steer the joystick,
// move the player, press buttons, pause, resume or quit, and state what must
// hold. README.md describes the format.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bistro {

class World;

// Headless runs step a fixed frame of 1/60 s; script times are counted in
// these frames, and go on while the application is paused.
inline constexpr int kFramesPerSecond = 60;
// The longest run, or script time, accepted: about eleven and a half days.
inline constexpr double kMaxRunSeconds = 1'000'000;
// The first frame boundary at or after `seconds`.
long long FramesFor(double seconds);

enum class ScriptOp {
  Joystick,
  Release,
  Teleport,
  Click,
  Activate,
  Pause,
  Resume,
  Quit,
  ExpectStore,
  ExpectLog,
  ExpectNoLog,
  ExpectActive,
  ExpectVisible,
  ExpectPosition,
  ExpectField,
  ExpectCount,
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Pause;
  int line = 0;
  long long frame = 0;     // runs when this many frames have run, before the next one
  std::string label;       // how messages name it: "expect store money"
  std::string path;        // object path, store key or log text
  std::string component;   // expect field: "Joystick", or "BoxCollider[1]" for a second one
  std::string field;       // expect field: "handleRange", "slots[2].count"
  std::string expected;    // the expected value as written
  nlohmann::json value;    // expect store, expect field
  Vec3 vector{};           // joystick (x, y), teleport and expect position
  float tolerance = 0;     // expect position
  bool flag = false;       // activate, expect active and expect visible
  int count = 0;           // expect count
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;  // in the order they run
  long long endFrame = 0;               // the time the last command or wait reaches
};

// False with "FILE:LINE: what is wrong" in `error` for a line that cannot be
// understood.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
bool LoadScript(const std::string& path, Script& out, std::string& error);

// Carries out one command on `world`. False when it cannot be done or an
// expectation does not hold, with `failure` saying why: "expected 45, got 30".
bool ApplyCommand(const ScriptCommand& command, World& world, std::string& failure);

}  // namespace bistro
