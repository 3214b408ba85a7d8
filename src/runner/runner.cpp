#include "runner/runner.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <ostream>

#include "platform/services/analytics.h"
#include "platform/data/dump.h"
#include "platform/data/scene_file.h"
#include "platform/store/settings_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/core/world.h"
#include "runner/embedded_scene.h"
#include "runner/script.h"

namespace bistro {

namespace {

constexpr float kFrameTime = 1.0f / kFramesPerSecond;

bool LoadStore(World& w, const RunOptions& o, std::ostream& err) {
  if (o.savePath.empty()) {
    w.store = std::make_unique<MemoryStore>();
    return true;
  }
  std::string message;
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(o.savePath, message);
  if (!store) {
    err << "bistro: " << message << "\n";
    return false;
  }
  // A damaged save was moved aside and the run goes on with a fresh one.
  if (!message.empty()) err << "bistro: " << message << "\n";
  w.store = std::move(store);
  return true;
}

}  // namespace

int Run(const RunOptions& o, std::ostream& out, std::ostream& err) {
  Script script;
  std::string error;
  if (!o.scriptPath.empty() && !LoadScript(o.scriptPath, script, error)) {
    err << error << "\n";
    return kExitBadInput;
  }

  World w;
  w.random.Seed(o.seed);
  SceneError sceneError;
  bool loaded = o.scenePath.empty() ? LoadScene(w, EmbeddedSceneText(), kEmbeddedSceneName, sceneError)
                                    : LoadSceneFile(w, o.scenePath, sceneError);
  if (!loaded) {
    err << sceneError.ToString() << "\n";
    return kExitBadInput;
  }
  // The save is touched only once the scene is known to be good.
  if (!LoadStore(w, o, err)) return kExitBadInput;
  if (!o.analyticsPath.empty()) w.analytics = std::make_unique<JsonLinesAnalytics>(o.analyticsPath);
  else w.analytics = std::make_unique<MemoryAnalytics>();

  const long long frames = std::max(FramesFor(o.seconds), script.endFrame);
  bool failed = false;
  long long frame = 0;
  try {
    w.Boot();
    std::size_t next = 0;
    bool quit = false;
    for (;; ++frame) {
      for (; next < script.commands.size() && script.commands[next].frame <= frame; ++next) {
        const ScriptCommand& c = script.commands[next];
        std::string failure;
        if (!ApplyCommand(c, w, failure)) {
          err << script.file << ":" << c.line << ": " << c.label << ": " << failure << "\n";
          failed = true;
        }
        if (c.op == ScriptOp::Quit) quit = true;
      }
      if (quit || frame >= frames) break;
      w.Frame(kFrameTime);
    }
    w.Quit();
  } catch (const std::exception& e) {
    err << "bistro: the game failed in frame " << frame + 1 << ": " << e.what() << "\n";
    failed = true;
  }

  if (o.dumpPath == "-") {
    out << DumpText(w);
  } else if (!o.dumpPath.empty() && !WriteDump(w, o.dumpPath, error)) {
    err << "bistro: " << error << "\n";
    return kExitBadInput;
  }
  return failed ? kExitFailed : kExitOk;
}

// ------------------------------------------------------------- command line

namespace {

constexpr const char* kMainHelp =
    R"(bistro: the restaurant game, headless.

Usage:
  bistro run [SCENE] [options]   play a scene, optionally driven by a script
  bistro check SCENE             check a scene file without running it
  bistro default-scene           print the scene built into the program
  bistro help [COMMAND]          show this help, or a command's

'bistro COMMAND --help' lists a command's options.

Exit codes:
  0  ok
  1  an expectation of the script failed, or the game failed
  2  bad input: an option, the scene file, the script or the save file
)";

constexpr const char* kRunHelp =
    R"(Usage: bistro run [SCENE] [options]

Loads SCENE (the built-in default scene when none is given), plays it at a
fixed frame time of 1/60 s, quits the application, so that what the game
stores at quit is stored, and then writes the dump if one was asked for.

Options:
  --script FILE     carry out the commands and expectations in FILE
  --seconds N       how long to play, in seconds (default 10); a script whose
                    commands go further makes the run longer
  --seed S          seed of the game's random numbers, an unsigned integer
                    (default 1)
  --save FILE       keep the settings store in the SQLite file FILE, created
                    when missing (default: in memory, gone after the run)
  --dump FILE       write the world as JSON to FILE at the end; '-' writes it
                    to standard output
  --analytics FILE  also append analytics reports to FILE, one JSON object
                    per line
  --help            show this help

Exit codes: 0 ok, 1 an expectation failed or the game failed, 2 bad input.
)";

constexpr const char* kCheckHelp =
    R"(Usage: bistro check SCENE

Checks the scene file SCENE as 'bistro run' would load it: JSON syntax,
templates, component types, every field and every reference. Prints
'SCENE: ok', or the first problem as FILE: OBJECT: FIELD: what is wrong.

Exit codes: 0 the scene is good, 2 it is not (or cannot be read).
)";

constexpr const char* kDefaultSceneHelp =
    R"(Usage: bistro default-scene

Prints the scene built into the program, the one 'bistro run' plays when no
scene is named. Save it to a file to start a scene of your own:

  bistro default-scene > my_scene.json

Exit codes: 0 ok, 2 bad usage.
)";

const char* HelpFor(const std::string& command) {
  if (command == "run") return kRunHelp;
  if (command == "check") return kCheckHelp;
  if (command == "default-scene") return kDefaultSceneHelp;
  return nullptr;
}

int Usage(std::ostream& err, const std::string& command, const std::string& problem) {
  err << "bistro" << (command.empty() ? "" : " " + command) << ": " << problem << "\n"
      << "Try 'bistro" << (command.empty() ? "" : " " + command) << " --help'.\n";
  return kExitBadInput;
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

bool ParseSeconds(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out) && out >= 0 && out <= kMaxRunSeconds;
}

bool ParseSeed(const std::string& s, uint64_t& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunOptions o;
  bool sceneGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string a = args[i];
    if (IsHelp(a)) {
      out << kRunHelp;
      return kExitOk;
    }
    if (!a.starts_with("-") || a == "-") {
      if (sceneGiven) return Usage(err, "run", "only one scene can be run, got '" + o.scenePath + "' and '" + a + "'");
      o.scenePath = a;
      sceneGiven = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    if (std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    std::string* target = a == "--script"      ? &o.scriptPath
                          : a == "--save"      ? &o.savePath
                          : a == "--dump"      ? &o.dumpPath
                          : a == "--analytics" ? &o.analyticsPath
                                               : nullptr;
    bool numeric = a == "--seconds" || a == "--seed";
    if (!target && !numeric) return Usage(err, "run", "unknown option '" + a + "'");
    if (!inlineValue) {
      if (i + 1 >= args.size() || (args[i + 1].starts_with("--") && args[i + 1].size() > 2))
        return Usage(err, "run", a + " needs a value");
      value = args[++i];
    }
    if (value.empty()) return Usage(err, "run", a + " needs a value");
    if (target) {
      *target = value;
    } else if (a == "--seconds") {
      if (!ParseSeconds(value, o.seconds))
        return Usage(err, "run", "--seconds takes a number of seconds from 0 to 1000000, got '" + value + "'");
    } else if (!ParseSeed(value, o.seed)) {
      return Usage(err, "run", "--seed takes an unsigned integer, got '" + value + "'");
    }
  }
  return Run(o, out, err);
}

int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string scene;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (IsHelp(args[i])) {
      out << kCheckHelp;
      return kExitOk;
    }
    if (args[i].starts_with("-") && args[i] != "-") return Usage(err, "check", "unknown option '" + args[i] + "'");
    if (!scene.empty()) return Usage(err, "check", "one scene at a time, got '" + scene + "' and '" + args[i] + "'");
    scene = args[i];
  }
  if (scene.empty()) return Usage(err, "check", "which scene? Name a scene file");
  SceneError error;
  if (!CheckSceneFile(scene, error)) {
    err << error.ToString() << "\n";
    return kExitBadInput;
  }
  out << scene << ": ok\n";
  return kExitOk;
}

int DefaultSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (IsHelp(args[i])) {
      out << kDefaultSceneHelp;
      return kExitOk;
    }
    return Usage(err, "default-scene", "takes no arguments, got '" + args[i] + "'");
  }
  out << EmbeddedSceneText();
  if (!EmbeddedSceneText().ends_with('\n')) out << "\n";
  return kExitOk;
}

}  // namespace

int CommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kMainHelp;
    return kExitBadInput;
  }
  const std::string& command = args[0];
  if (IsHelp(command)) {
    out << kMainHelp;
    return kExitOk;
  }
  if (command == "help") {
    if (args.size() == 1 || (args.size() == 2 && IsHelp(args[1]))) {
      out << kMainHelp;
      return kExitOk;
    }
    if (args.size() > 2) return Usage(err, "help", "one command at a time");
    const char* help = HelpFor(args[1]);
    if (!help) return Usage(err, "help", "no command '" + args[1] + "' (run, check or default-scene)");
    out << help;
    return kExitOk;
  }
  if (command == "run") return RunCommand(args, out, err);
  if (command == "check") return CheckCommand(args, out, err);
  if (command == "default-scene") return DefaultSceneCommand(args, out, err);
  return Usage(err, "", "unknown command '" + command + "' (run, check, default-scene or help)");
}

}  // namespace bistro
