#pragma once
// Test scripts for headless runs: at given times they steer the joystick or
// walk the player with it, move the player, press buttons, set stored values,
// pause, resume or quit, and state what must hold. README.md describes the
// format; ScriptPlayer (script_player.h) plays one frame by frame.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bistro {

class World;

// Headless runs step a fixed frame, 1/60 s unless a run asks for another.
inline constexpr double kDefaultFrameTime = 1.0 / 60.0;
// The longest run, or script time, accepted: about eleven and a half days.
inline constexpr double kMaxRunSeconds = 1'000'000;
// How many frames of `frameTime` seconds have run once `seconds` of script
// time are reached: the first frame boundary at or after it.
long long FramesFor(double seconds, double frameTime = kDefaultFrameTime);
// How near, on the floor, a `walk` brings the player unless it says otherwise:
// well under a step of the cook's at 60 frames a second.
inline constexpr float kWalkTolerance = 0.15f;
// How long a `wait until` waits for its expectation unless it says: longer
// than a dinner of the largest wave takes.
inline constexpr double kUntilSeconds = 120;

enum class ScriptOp {
  Joystick,
  Release,
  Walk,
  Teleport,
  Click,
  Activate,
  Store,
  Pause,
  Resume,
  Quit,
  ExpectStore,
  ExpectLog,
  ExpectNoLog,
  ExpectActive,
  ExpectVisible,
  ExpectPosition,
  ExpectLocalPosition,
  ExpectRotation,
  ExpectLocalRotation,
  ExpectScale,
  ExpectLocalScale,
  ExpectField,
  ExpectCount,
  ExpectAnimator,
  ExpectHaptics,
  ExpectAnalytics,
  ExpectMoney,
};

// A number an expectation takes: one value, met within a tolerance, or an
// inclusive range written LO..HI, met exactly.
struct ExpectedNumber {
  double lo = 0;
  double hi = 0;
  bool range = false;
  std::string written;  // as the script has it

  bool Holds(double actual, double tolerance) const;
  // For values the game keeps as floats: the expected value is taken as the
  // float the game would hold, so that a tolerance of 0 means exactly that.
  bool HoldsFloat(float actual, float tolerance) const;
  std::string Text() const;  // "3", "11..13"
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Pause;
  int line = 0;
  double time = 0;         // script seconds, walks counted as taking none; see ScriptPlayer
  bool at = false;         // the time was written with `at`, rather than following on
  double follows = 0;      // `at` lines: the time the lines before had reached
  std::string label;       // how messages name it: "expect store money"
  std::string path;        // object path, store key or log text
  std::string component;   // expect field: "Joystick", or "BoxCollider[1]" for a second one
  std::string field;       // expect field: "handleRange", "slots[2].count"
  std::string name;        // expect animator: the parameter; haptics and analytics: the kind
  std::string expected;    // the expected value as written
  nlohmann::json value;    // store, expect store, expect field; expect animator's true or false
  Vec3 vector{};           // joystick (x, y), teleport, walk's target (x, z)
  ExpectedNumber axes[3];  // position, rotation and scale expectations
  ExpectedNumber number;   // store, field, count, animator, haptics and analytics expectations
  bool numeric = false;    // expect field / animator: `number` holds the expectation, not `value`
  float tolerance = 0;     // position, rotation and scale expectations; how near a walk must come
  bool flag = false;       // activate, expect active and expect visible
  double within = -1;      // expect haptics: only the last this many seconds of game time
  int mission = -1;        // expect analytics: only reports of this mission
  double until = -1;       // wait until: the expectation is waited for, at most this many seconds
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;  // in the order they run
  double endTime = 0;                   // the time the last command or wait reaches, walks taking none
};

// False with "FILE:LINE: what is wrong" in `error` for a line that cannot be
// understood.
bool ParseScript(std::string_view text, const std::string& file, Script& out, std::string& error);
bool LoadScript(const std::string& path, Script& out, std::string& error);

// Carries out one command on `world`. False when it cannot be done or an
// expectation does not hold, with `failure` saying why: "expected 45, got 30".
// A walk is one push of the stick towards its target here; ScriptPlayer
// keeps pushing until the player arrives.
bool ApplyCommand(const ScriptCommand& command, World& world, std::string& failure);

}  // namespace bistro
