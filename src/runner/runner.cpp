/*
 * Takes the command line from arguments to an exit code. CommandLine picks the command, RunCommand
 * turns options into RunOptions, and Run loads the script and scene, plays the frames and writes
 * what was asked for. Scene, script and output paths are checked before the save is opened, so a
 * mistake in them leaves the save untouched. Problems are reported on `err` and results go to
 * `out`.
 */
#include "runner/runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <ostream>

#include "platform/services/analytics.h"
#include "platform/data/dump.h"
#include "platform/data/scene_file.h"
#include "platform/store/settings_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/core/world.h"
#include "runner/embedded_scene.h"
#include "runner/script.h"
#include "runner/script_player.h"
#include "runner/store_value.h"
#include "runner/svg.h"

namespace bistro {

namespace {

// Whether `path` can be written, found out before the run so that a run of
// an hour (and the save it writes) is not wasted on a dump that cannot be
// kept. A file that is not there yet is made and removed again, so nothing
// is left behind should the run then fail for another reason.
bool CanWrite(const std::string& path, std::string& why) {
  // The error_code overloads do not throw; a path that cannot be examined counts as "no" here and
  // the open below then reports the reason.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a directory";
    return false;
  }
  if (std::filesystem::exists(path, ec)) {
    // Opened without O_TRUNC and never written to, so the existing contents survive the check.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
      why = std::strerror(errno);
      return false;
    }
    ::close(fd);
    return true;
  }
  // With O_EXCL the open succeeds only if this call made the file, so the unlink below does not
  // remove a file that someone else created in the meantime.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

// `equivalent` recognises links to one file but needs the files to exist. For files still to be
// made, the full normalised paths are compared instead, so "out.json" and "./out.json" count as
// the same.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  auto full = [](const std::string& p) {
    std::error_code e;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(p, e), e);
  };
  return full(a) == full(b);
}

// The files a run writes must be writable, and none may be another file of
// the run: a dump written over the save or the scene would lose it.
bool CheckOutputs(const RunOptions& o, std::ostream& err) {
  // Holds references to the strings in the options, so it must not outlive them.
  struct Output {
    const char* option;
    const std::string& path;
    const char* what;
  };
  const Output outputs[] = {{"--dump", o.dumpPath, "the dump"},
                            {"--analytics", o.analyticsPath, "analytics reports"},
                            {"--svg", o.svgPath, "the picture"}};
  const std::pair<const char*, const std::string&> inputs[] = {
      {"the scene", o.scenePath}, {"--script", o.scriptPath}, {"--save", o.savePath}};
  for (const Output& out : outputs) {
    // An empty path means the option was not given. "-" stands for standard output with --dump
    // alone; for the other two it is a file of that name.
    if (out.path.empty() || (out.path == "-" && std::string_view(out.option) == "--dump")) continue;
    for (const auto& [name, path] : inputs)
      if (!path.empty() && SameFile(out.path, path)) {
        err << "bistro: " << out.option << " '" << out.path << "' is the same file as " << name
            << "; it would be overwritten\n";
        return false;
      }
    std::string why;
    // Comes after the comparison with the inputs, so that a clash is reported as such and not as a
    // problem with writing.
    if (!CanWrite(out.path, why)) {
      err << "bistro: cannot write " << out.what << " to '" << out.path << "': " << why << "\n";
      return false;
    }
  }
  // Starting j after i compares each pair once: dump with analytics, dump with picture, analytics
  // with picture. The dump is entry 0 and so can only be `a`, which is why the test for standard
  // output looks at `a` alone.
  for (size_t i = 0; i < std::size(outputs); ++i)
    for (size_t j = i + 1; j < std::size(outputs); ++j) {
      const Output &a = outputs[i], &b = outputs[j];
      // A dump to standard output is no file.
      const bool stdoutDump = i == 0 && a.path == "-";
      if (a.path.empty() || b.path.empty() || stdoutDump || !SameFile(a.path, b.path)) continue;
      err << "bistro: " << a.option << " and " << b.option << " name the same file '" << a.path << "'\n";
      return false;
    }
  return true;
}

}  // namespace

// Loads the script, if one is named, before the scene, so a script error is reported without
// loading the scene. On failure the reason has been written to `err` and the world should not be
// played.
bool LoadRunWorld(World& w, Script& script, const std::string& scriptPath, const std::string& scenePath,
                  uint64_t seed, std::ostream& err) {
  std::string error;
  if (!scriptPath.empty() && !LoadScript(scriptPath, script, error)) {
    err << error << "\n";
    return false;
  }
  // Seeded before the scene is loaded, so that random numbers drawn during loading also repeat for
  // the same seed.
  w.random.Seed(seed);
  SceneError sceneError;
  bool loaded = scenePath.empty() ? LoadScene(w, EmbeddedSceneText(), kEmbeddedSceneName, sceneError)
                                  : LoadSceneFile(w, scenePath, sceneError);
  if (!loaded) err << sceneError.ToString() << "\n";
  return loaded;
}

// Gives the world its store, which must be in place before settings are written to it. On failure
// the world's store is left as it was.
bool OpenSave(World& w, const std::string& savePath, std::ostream& err) {
  if (savePath.empty()) {
    w.store = std::make_unique<MemoryStore>();
    return true;
  }
  // Serves two outcomes: the reason when no store comes back, or a notice when one does.
  std::string message;
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(savePath, message);
  if (!store) {
    err << "bistro: " << message << "\n";
    return false;
  }
  // A damaged save was moved aside and the game goes on with a fresh one.
  if (!message.empty()) err << "bistro: " << message << "\n";
  w.store = std::move(store);
  return true;
}

// Plays one whole run and returns the exit code. Bad input ends it before the game boots; a
// failure during play is remembered, so that the dump and picture are still written and show the
// state at that point.
int Run(const RunOptions& o, std::ostream& out, std::ostream& err) {
  Script script;
  World w;
  if (!LoadRunWorld(w, script, o.scriptPath, o.scenePath, o.seed, err)) return kExitBadInput;
  std::string error;
  // The save is touched only once the scene is known to be good and what the
  // run writes is known to be writable.
  if (!CheckOutputs(o, err)) return kExitBadInput;
  if (!OpenSave(w, o.savePath, err)) return kExitBadInput;
  // Written after the save is opened and before Boot, so these values replace saved ones and are
  // there when the game starts.
  for (const StoreSetting& s : o.store) PutStoreValue(*w.store, s.key, s.value);
  if (!o.analyticsPath.empty()) w.analytics = std::make_unique<JsonLinesAnalytics>(o.analyticsPath);
  else w.analytics = std::make_unique<MemoryAnalytics>();

  const long long frames = FramesFor(o.seconds, o.frameTime);
  const float frameTime = static_cast<float>(o.frameTime);
  ScriptPlayer player(script, o.frameTime);
  bool failed = false;
  // Declared outside the try block so that the handler can name the frame. It counts from 0 and
  // the message adds one, so an exception in the very first frame is reported as frame 1.
  long long frame = 0;
  try {
    w.Boot();
    for (;; ++frame) {
      // The time is multiplied out from the frame number instead of summed, so rounding errors do
      // not pile up over a long run. At 1/60 s, frame 600 is second 10.
      const ScriptMoment now{frame, static_cast<double>(frame) * o.frameTime};
      player.Advance(w, now, err);
      // The script acts before each frame and once more after the last one: with `frames` at 600
      // the game runs frames 0 to 599, and the script still gets its moment at 600 to check the
      // result. An unfinished script keeps the run going past that, while a quit ends it at once.
      if (player.quit() || (frame >= frames && player.Finished(now))) break;
      w.Frame(frameTime);
    }
    // Not reached when a frame throws, so a failed game does not go through its quit steps.
    w.Quit();
  } catch (const std::exception& e) {
    err << "bistro: the game failed in frame " << frame + 1 << ": " << e.what() << "\n";
    failed = true;
  }

  // A dump or picture that cannot be written returns exit code 2 even if the game or an
  // expectation failed as well.
  if (o.dumpPath == "-") {
    out << DumpText(w);
  } else if (!o.dumpPath.empty() && !WriteDump(w, o.dumpPath, error)) {
    err << "bistro: " << error << "\n";
    return kExitBadInput;
  }
  if (!o.svgPath.empty() && !WriteSvg(w, o.svgPath, error)) {
    err << "bistro: " << error << "\n";
    return kExitBadInput;
  }
  return failed || player.failed() ? kExitFailed : kExitOk;
}

// ------------------------------------------------------------- command line

namespace {

constexpr const char* kMainHelp =
    R"(bistro: the restaurant game, headless.

Usage:
  bistro run [SCENE] [options]   play a scene, optionally driven by a script
  bistro play [SCENE] [options]  play a scene in a window, in real time
  bistro check SCENE             check a scene file without running it
  bistro default-scene           print the scene built into the program
  bistro help [COMMAND]          show this help, or a command's

'bistro COMMAND --help' lists a command's options.

Exit codes:
  0  ok
  1  an expectation of the script failed, or the game failed
  2  bad input: an option, the scene file, the script or the save file
)";

// The limits for --seconds and --frame-time are written out by hand here and again in RunCommand's
// messages. They do not follow the constants the parsers use, so all of these have to change
// together.
constexpr const char* kRunHelp =
    R"(Usage: bistro run [SCENE] [options]

Loads SCENE (the built-in default scene when none is given), plays it at a
fixed frame time (1/60 s unless --frame-time says otherwise), quits the
application, so that what the game stores at quit is stored, and then writes
the dump if one was asked for.

Options:
  --script FILE     carry out the commands and expectations in FILE
  --seconds N       how long to play, in seconds (default 10); a script whose
                    commands go further makes the run longer
  --seed S          seed of the game's random numbers, an unsigned integer
                    (default 1)
  --frame-time S    play at a fixed frame of S seconds, from 0.001 to 0.1,
                    written as 0.0333 or 1/30 (default 1/60)
  --store KEY=VALUE write KEY into the settings store before the game starts:
                    an int, or a float when VALUE has a decimal point;
                    may be given many times
  --save FILE       keep the settings store in the SQLite file FILE, created
                    when missing (default: in memory, gone after the run)
  --dump FILE       write the world as JSON to FILE at the end; '-' writes it
                    to standard output
  --analytics FILE  also append analytics reports to FILE, one JSON object
                    per line
  --svg FILE        draw the world from above into FILE at the end, as SVG:
                    floors, colliders, zones, the walkable surface, paths,
                    agents and their destinations, the player, stack counts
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

// Null means there is no help text for that name, which the caller turns into a usage error.
const char* HelpFor(const std::string& command) {
  if (command == "run") return kRunHelp;
  if (command == "check") return kCheckHelp;
  if (command == "default-scene") return kDefaultSceneHelp;
  return nullptr;
}

// Returns the bad-input code so that a caller can report and leave in one statement. An empty
// command gives "bistro: ...", while "run" gives "bistro run: ..." and points to that command's
// own help.
int Usage(std::ostream& err, const std::string& command, const std::string& problem) {
  err << "bistro" << (command.empty() ? "" : " " + command) << ": " << problem << "\n"
      << "Try 'bistro" << (command.empty() ? "" : " " + command) << " --help'.\n";
  return kExitBadInput;
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

// The whole text must be a number: for "10s" parsing stops at the "s" and the result is false.
// from_chars also reads "inf" and "nan", hence the isfinite test. `out` may already have changed
// when this returns false.
bool ParseSeconds(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out) && out >= 0 && out <= kMaxRunSeconds;
}

// Seconds, or one over a number of frames a second: "0.0333" or "1/30".
bool ParseFrameTime(const std::string& s, double& out) {
  // Parsed into a local, so `out` keeps its old value unless the text is accepted.
  double value = 0;
  if (s.starts_with("1/")) {
    const char* begin = s.data() + 2;
    const char* end = s.data() + s.size();
    double rate = 0;
    auto [p, ec] = std::from_chars(begin, end, rate);
    // Written as !(rate > 0) so that a NaN rate is refused along with zero and negative ones.
    // "1/30" passes with a rate of 30 and gives about 0.0333.
    if (ec != std::errc() || p != end || !(rate > 0)) return false;
    value = 1.0 / rate;
  } else {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
  }
  // A hair of slack so that 1/10 and 1/1000 count as the bounds they are.
  if (!std::isfinite(value) || value < kMinFrameTime * (1 - 1e-9) || value > kMaxFrameTime * (1 + 1e-9)) return false;
  out = value;
  return true;
}

// Accepts decimal digits alone, with no sign or spaces. A number too large for 64 bits, such as
// 18446744073709551616, comes back from from_chars as an error and is refused.
bool ParseSeed(const std::string& s, uint64_t& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads the options from left to right and starts the run only when all of them were accepted. The
// first problem ends the reading, and so does a help option, so whichever stands first decides. A
// path or number given twice keeps the last value, while --store settings add up in order.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunOptions o;
  bool sceneGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string a = args[i];
    if (IsHelp(a)) {
      out << kRunHelp;
      return kExitOk;
    }
    // A lone "-" is taken as a scene name here, not as an option.
    if (!a.starts_with("-") || a == "-") {
      if (sceneGiven) return Usage(err, "run", "only one scene can be run, got '" + o.scenePath + "' and '" + a + "'");
      o.scenePath = a;
      sceneGiven = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    // Splits at the first '=', so "--store=KEY=5" becomes the option --store with the value
    // "KEY=5".
    if (std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    // Options that take a path need no parsing, so they share one assignment through this pointer;
    // null leaves the numeric options and --store to the branches below.
    std::string* target = a == "--script"      ? &o.scriptPath
                          : a == "--save"      ? &o.savePath
                          : a == "--dump"      ? &o.dumpPath
                          : a == "--analytics" ? &o.analyticsPath
                          : a == "--svg"       ? &o.svgPath
                                               : nullptr;
    bool numeric = a == "--seconds" || a == "--seed" || a == "--frame-time" || a == "--store";
    if (!target && !numeric) return Usage(err, "run", "unknown option '" + a + "'");
    if (!inlineValue) {
      // A following word that starts with "--" and goes on is read as the next option, so "--dump
      // --svg" reports a missing value. A single dash passes, which lets "--dump -" through.
      if (i + 1 >= args.size() || (args[i + 1].starts_with("--") && args[i + 1].size() > 2))
        return Usage(err, "run", a + " needs a value");
      // Moves `i` past the value so that the loop does not read it again as an argument.
      value = args[++i];
    }
    // Catches an empty value in both forms, "--dump=" and a separate empty argument. An empty path
    // would otherwise look as if the option had not been given.
    if (value.empty()) return Usage(err, "run", a + " needs a value");
    if (target) {
      *target = value;
    } else if (a == "--seconds") {
      if (!ParseSeconds(value, o.seconds))
        return Usage(err, "run", "--seconds takes a number of seconds from 0 to 1000000, got '" + value + "'");
    } else if (a == "--frame-time") {
      if (!ParseFrameTime(value, o.frameTime))
        return Usage(err, "run", "--frame-time takes seconds from 0.001 to 0.1, such as 0.0333 or 1/30, got '" +
                                     value + "'");
    } else if (a == "--store") {
      std::size_t eq = value.find('=');
      if (eq == std::string::npos) return Usage(err, "run", "--store takes KEY=VALUE, got '" + value + "'");
      StoreSetting setting{value.substr(0, eq), {}};
      std::string why;
      // The key is checked first, and `why` holds the reason from whichever check failed.
      if (!ValidStoreKey(setting.key, why) || !ParseStoreValue(value.substr(eq + 1), setting.value, why))
        return Usage(err, "run", "--store " + value + ": " + why);
      o.store.push_back(std::move(setting));
    } else if (!ParseSeed(value, o.seed)) {
      return Usage(err, "run", "--seed takes an unsigned integer, got '" + value + "'");
    }
  }
  return Run(o, out, err);
}

// Checks one scene file without building a world of its own or opening a save. The result line
// goes to `out`, and a scene error goes to `err` with exit code 2.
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

// Any argument ends the command: the first one is either a request for help or an error, so the
// loop body runs at most once.
int DefaultSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (IsHelp(args[i])) {
      out << kDefaultSceneHelp;
      return kExitOk;
    }
    return Usage(err, "default-scene", "takes no arguments, got '" + args[i] + "'");
  }
  out << EmbeddedSceneText();
  // Adds a line end only when the text lacks one, so that the output always finishes with a
  // complete line.
  if (!EmbeddedSceneText().ends_with('\n')) out << "\n";
  return kExitOk;
}

}  // namespace

// Expects the arguments without the program name, so args[0] is the command. Calling it with
// nothing prints the main help as an error with code 2, whereas asking for help prints the same
// text to `out` with code 0.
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
    // "help" alone and "help --help" both show the main help; "help run" goes on to look up that
    // command's text.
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
