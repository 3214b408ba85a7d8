/*
 * Turns the arguments of 'bistro play' into a PlayOptions and hands it to Play, whose result
 * becomes the exit code. One left-to-right pass fills the options, and the first bad argument ends
 * it through Usage, so Play starts only once the whole line has been accepted. The check that
 * involves two options waits until the pass is over, which leaves their order free. Without
 * BISTRO_WINDOW the same entry point reads no options beyond help, prints a message to err and
 * returns kExitFailed.
 */
#include "play_command.h"

#include <charconv>
#include <ostream>

#include "runner/runner.h"
#include "runner/store_value.h"
#if BISTRO_WINDOW
#include "window/play.h"
#endif

namespace bistro {

namespace {

constexpr const char* kPlayHelp =
    R"(Usage: bistro play [SCENE] [options]

Opens a window and plays SCENE (the built-in default scene when none is
given) in real time: the same simulation as 'bistro run', with the frame time
taken from the clock (between 0.001 and 0.1 s, so a stall never makes a huge
step). Progress is kept in the save file.

Steering: WASD or the arrow keys, or drag with the mouse or a finger (the
on-screen joystick); click the overlay's buttons; the mouse wheel zooms. Escape pauses and resumes,
leaving the window pauses until it is back, closing it quits. F1 shows the
frame time split and switches for the walkable surface and the paths.

Options:
  --save FILE        keep the settings store in FILE (default:
                     $XDG_DATA_HOME/bistro/save.db, or
                     ~/.local/share/bistro/save.db; the folder is made)
  --script FILE      carry out a script's commands at their times while playing
  --seed S           seed of the game's random numbers (default 1)
  --store KEY=VALUE  write KEY into the settings store before the game starts,
                     as 'bistro run' does (it stays in the save); may be
                     given many times
  --frames N         play N frames of 1/60 s each as fast as possible, then quit
  --screenshot FILE  with --frames: write the last frame as a PNG picture
  --size WxH         window size in pixels (default 1280x720)
  --zoom Z           the camera's distance, from 0.5 (close) to 3 (far),
                     default 1; the mouse wheel zooms while playing
  --stats            print the mean frame time, split into simulation and
                     drawing, and heap allocations per drawn frame, at the end
  --stats-from N     leave the first N frames out of those figures (default
                     60): with --frames and a script, the figures of the
                     moment the script sets up
  --debug            start with the F1 panel open and the walkable surface
                     and the paths shown
  --help             show this help

Without a display, SDL_VIDEODRIVER=offscreen draws into memory (with
--frames and --screenshot).

Exit codes: 0 ok, 1 no window could be opened or the game failed,
2 bad input.
)";

// Hands back the exit code so that a caller can report a problem and leave in one return
// statement.
int Usage(std::ostream& err, const std::string& problem) {
  err << "bistro play: " << problem << "\nTry 'bistro play --help'.\n";
  return kExitBadInput;
}

// Reads a string made up wholly of decimal digits. The digit test comes first because from_chars
// would take a minus sign for a signed T; "-5", "+5" and "5 " all fail here. A number too large
// for T fails through ec and leaves `out` as it was.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

int PlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
#if BISTRO_WINDOW
  PlayOptions o;
  bool sceneGiven = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "--help" || a == "-h") {
      out << kPlayHelp;
      return kExitOk;
    }
    // A lone "-" counts as a scene path; other words starting with a dash are options.
    if (!a.starts_with("-") || a == "-") {
      if (sceneGiven) return Usage(err, "only one scene can be played, got '" + o.scenePath + "' and '" + a + "'");
      o.scenePath = a;
      sceneGiven = true;
      continue;
    }
    // Switches are matched before the split at '=', so "--stats=1" ends in the unknown option
    // error.
    if (a == "--stats" || a == "--debug") {
      (a == "--stats" ? o.stats : o.debugPanel) = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    // Cuts at the first '=' only: "--store=a=b" gives the option "--store" and the value "a=b".
    if (std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    // Names are checked before a value is sought, so a mistyped last option is reported as unknown
    // rather than as lacking a value.
    if (a != "--save" && a != "--script" && a != "--seed" && a != "--frames" && a != "--screenshot" && a != "--size" &&
        a != "--zoom" && a != "--store" && a != "--stats-from")
      return Usage(err, "unknown option '" + a + "'");
    if (!inlineValue) {
      // A following word such as "--seed" means the value was left out. A value that itself begins
      // with two dashes has to come in the '=' form, which skips this test.
      if (i + 1 >= args.size() || (args[i + 1].starts_with("--") && args[i + 1].size() > 2))
        return Usage(err, a + " needs a value");
      value = args[++i];
    }
    if (value.empty()) return Usage(err, a + " needs a value");
    if (a == "--save") o.savePath = value;
    else if (a == "--script") o.scriptPath = value;
    else if (a == "--screenshot") o.screenshotPath = value;
    else if (a == "--store") {
      std::size_t eq = value.find('=');
      if (eq == std::string::npos) return Usage(err, "--store takes KEY=VALUE, got '" + value + "'");
      // Later '=' signs stay in the value: "k=a=b" has the key "k" and passes "a=b" to
      // ParseStoreValue.
      StoreSetting setting{value.substr(0, eq), {}};
      std::string why;
      if (!ValidStoreKey(setting.key, why) || !ParseStoreValue(value.substr(eq + 1), setting.value, why))
        return Usage(err, "--store " + value + ": " + why);
      o.store.push_back(std::move(setting));
    } else if (a == "--zoom") {
      double z = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), z);
      // The range test is written negated so that it also rejects "nan", which from_chars accepts
      // and which compares false with both limits.
      if (ec != std::errc() || p != value.data() + value.size() || !(z >= 0.5 && z <= 3))
        return Usage(err, "--zoom takes a number from 0.5 to 3, got '" + value + "'");
      o.zoom = static_cast<float>(z);
    } else if (a == "--seed") {
      if (!ParseNumber(value, o.seed)) return Usage(err, "--seed takes an unsigned integer, got '" + value + "'");
    } else if (a == "--stats-from") {
      if (!ParseNumber(value, o.statsFrom) || o.statsFrom > 10'000'000)
        return Usage(err, "--stats-from takes a number of frames from 0 to 10000000, got '" + value + "'");
    } else if (a == "--frames") {
      if (!ParseNumber(value, o.frames) || o.frames < 1 || o.frames > 10'000'000)
        return Usage(err, "--frames takes a number of frames from 1 to 10000000, got '" + value + "'");
    } else {
      // "1280x720" splits at index 4 into 1280 and 720; a second 'x' would land in the height part
      // and fail its digit test.
      std::size_t x = value.find('x');
      if (x == std::string::npos || !ParseNumber(value.substr(0, x), o.width) ||
          !ParseNumber(value.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
          o.height > 8192)
        return Usage(err, "--size takes WIDTHxHEIGHT, each from 64 to 8192, got '" + value + "'");
    }
  }
  // --frames refuses 0, so 0 here means that it was not given.
  if (!o.screenshotPath.empty() && o.frames == 0)
    return Usage(err, "--screenshot needs --frames: the picture is of the last frame played");
  return Play(o, out, err);
#else
  (void)out;
  // Asking for help changes only what is printed: the message below still follows, and the exit
  // code stays kExitFailed.
  for (std::size_t i = 1; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") {
      err << kPlayHelp;
      break;
    }
  err << "bistro play: this build has no window (SDL2, OpenGL or Dear ImGui were missing when it was built; "
         "tools/install-deps.sh installs them)\n";
  return kExitFailed;
#endif
}

}  // namespace bistro
