/*
 * Plays whole games through bistro::Run and through CommandLine, then checks the exit code, the
 * text on the error stream and the JSON dump. A small probe component leaves traces of input,
 * clicks, random numbers and lifecycle calls in the world's store and log, and the dump carries
 * them back to the tests. Scene and script text is written to files in the fixture's directory
 * first, since the options take paths. The fixture's out and err streams gather text over a whole
 * test, so a test that runs more than once clears err before it compares messages exactly.
 */
#include "runner/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "platform/core/component_registry.h"
#include "platform/ui/joystick.h"
#include "platform/data/scene_file.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"
#include "runner/embedded_scene.h"
#include "runner/run_files_fixture.h"

namespace bistro {
namespace {

// Walks with the joystick, counts clicks, rolls a die and keeps a few values,
// the way game components do.
class RunnerProbe : public Component {
  BISTRO_COMPONENT(RunnerProbe)

 public:
  // Units per second at full stick: one second of "joystick 1 0" moves the cook from x 0 to x 2.
  float speed = 2;
  // Filled from the path in the scene. Scenes that leave it out get an unset reference, so Update
  // has to test it before use.
  Ref<Joystick> stick;
  // The frame whose Update throws. Frame numbers never go below 0, so the default of -1 lets a
  // scene run to its end.
  int failAtFrame = -1;

  // The names given here are the keys a scene may use. A misspelt "sped" is refused with a hint at
  // "speed" because of this list.
  void Describe(FieldVisitor& v) override {
    Field(v, "speed", speed);
    Field(v, "stick", stick);
    Field(v, "failAtFrame", failAtFrame);
  }
  // Counts the runs on top of whatever the store holds: an empty store gives 1, a given value of 5
  // gives 6. That makes it visible whether a save or a --store value was in place before the game
  // awoke.
  void Awake() override {
    world().store->SetInt("runs", world().store->GetInt("runs") + 1);
    // Some scenes here put the probe on an object without a Button; no click is counted there.
    if (Button* b = GetComponent<Button>())
      click_ = b->Connect([] {
        // The handler captures nothing and asks world() for the running world when it is called,
        // so it holds no pointer to the probe.
        world().store->SetInt("clicks", world().store->GetInt("clicks") + 1);
        world().log.Info("clicked");
      });
  }
  // Logs first, so entry 0 of the log is taken and later entries, such as "paused", begin at 1.
  void Start() override {
    world().log.Info("probe started");
    // Puts a random number into the dump, which is how two seeds can be told apart by their dumps.
    world().store->SetInt("roll", world().random.Range(0, 1'000'000));
    world().haptics.Pulse(HapticPulse::Light);
    world().analytics->MissionStarted(1, {{"MainLevel", "1"}});
  }
  // The failure check comes before the move, so the failing frame leaves the position as the frame
  // before had it.
  void Update() override {
    if (world().time.frameCount == failAtFrame) throw std::runtime_error("boom");
    // Scaling by deltaTime makes the distance depend on seconds and not on frames: 60 steps of
    // 2/60 and 10 steps of 0.2 both come to 2.
    if (stick) gameObject().Translate(Vec3{stick->Horizontal(), 0, stick->Vertical()} * speed * world().time.deltaTime);
  }
  void OnApplicationPause(bool paused) override { world().log.Info(paused ? "paused" : "resumed"); }
  // Stores the last position, so that both the dump and script lines after a quit can show where
  // the cook ended. The flush comes after the value is set, so it covers probeX too.
  void OnApplicationQuit() override {
    world().store->SetFloat("probeX", gameObject().position().x);
    world().store->Flush();
  }

 private:
  // Keeps the click handler connected for the life of the probe; a ButtonConnection that goes out
  // of scope unhooks its handler.
  ButtonConnection click_;
};
// Makes the name "RunnerProbe" known to the scene loader; the scenes below could not name the
// component otherwise.
BISTRO_REGISTER_COMPONENT(RunnerProbe);

// World has two children, which "expect count World 2" relies on. The Button is listed after the
// probe, yet the probe's Awake must find it, so the components of an object have to exist before
// any of them awakes.
constexpr const char* kScene = R"({"objects": [{"name": "World", "children": [
  {"name": "Stick", "components": [{"component": "Joystick"}]},
  {"name": "Cook", "tag": "Player",
   "components": [{"component": "RunnerProbe", "stick": "World/Stick"}, {"component": "Button"}]}
]}]})";

class RunnerTest : public testing::RunFilesFixture {
 protected:
  RunnerTest() : RunFilesFixture("bistro_runner_test_") {}

  // Writes the inputs under fixed names, so a second call in a test replaces the files of the
  // first. An empty script leaves scriptPath unset, which means a run without a script and not one
  // with an empty script.
  RunOptions With(const std::string& script, const std::string& scene = kScene) {
    RunOptions o;
    o.scenePath = File("scene.json", scene);
    if (!script.empty()) o.scriptPath = File("run.script", script);
    o.dumpPath = (dir / "dump.json").string();
    return o;
  }
  // The parser throws on text that is not JSON, so a run that left no usable dump fails the test
  // here.
  nlohmann::json Dump(const RunOptions& o) { return nlohmann::json::parse(Read(o.dumpPath)); }
};

TEST_F(RunnerTest, AScriptSteersTheRunAndItsExpectationsHold) {
  // A line without a time runs at the moment of the line before it. The stick is held for one
  // second, 60 frames of 2/60, and let go at x 2; the click's effect is checked at the same moment
  // it is made.
  RunOptions o = With(
      "joystick 1 0\n"
      "at 1 expect position World/Cook 2 0 0\n"
      "release\n"
      "at 2 click World/Cook\n"
      "expect store clicks 1\n"
      "expect log \"clicked\"\n"
      "expect field World/Stick Joystick horizontal 0\n");
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  EXPECT_EQ(err.str(), "");
  nlohmann::json d = Dump(o);
  EXPECT_EQ(d["frame"], 600);  // the default ten seconds
  EXPECT_EQ(d["quit"], true);
  // The stick was released after one second, so the other nine seconds must not have moved the
  // cook any further.
  EXPECT_EQ(d["store"]["probeX"], 2.0);  // stored at quit
}

TEST_F(RunnerTest, FailedExpectationsAreAllNamedByLineAndTheRunStillDumps) {
  // The first two lines cannot hold: nothing is clicked and the stick is never moved. The third
  // does hold, and so must be missing from the error text.
  RunOptions o = With(
      "at 1 expect store clicks 2\n"
      "expect position World/Cook 0 0 1\n"
      "expect store runs 1\n");
  EXPECT_EQ(bistro::Run(o, out, err), kExitFailed);
  const std::string script = o.scriptPath;
  // The failures come in script order, with the script's path and line in front. A failed
  // expectation does not stop the lines after it.
  EXPECT_EQ(err.str(), script + ":1: expect store clicks: expected 2, got nothing (the key is not stored)\n" +
                           script + ":2: expect position World/Cook: expected (0, 0, 1), got (0, 0, 0)\n");
  EXPECT_TRUE(std::filesystem::exists(o.dumpPath));
}

TEST_F(RunnerTest, QuitEndsTheRunAndWhatIsStoredAtQuitCanBeExpected) {
  // The probe stores probeX while the game quits, so the last line holds only if the quit is
  // carried out before that line is checked. The value is 2 a second for 1.5 s, which is 3.
  RunOptions o = With(
      "joystick 1 0\n"
      "at 1.5 quit\n"
      "expect store probeX 3\n");
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  // 1.5 s at 60 frames a second; the default ten seconds are cut short by the quit.
  EXPECT_EQ(Dump(o)["frame"], 90);
}

TEST_F(RunnerTest, PausedTimeDoesNotCountForTheGameButDoesForTheScript) {
  RunOptions o = With("at 1 pause\nat 3 resume\n");
  // The run lasts four seconds of script time, of which the two from 1 to 3 are paused. That
  // leaves 60 frames before and 60 after, so the game counts 120 frames and 2 s.
  o.seconds = 4;
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  nlohmann::json d = Dump(o);
  EXPECT_EQ(d["frame"], 120);
  EXPECT_EQ(d["time"], 2.0);
  // Entry 0 is the line the probe logs in Start.
  EXPECT_EQ(d["log"][1]["text"], "paused");
  EXPECT_EQ(d["log"][2]["text"], "resumed");
}

TEST_F(RunnerTest, TheRunLastsTheSecondsOrAsLongAsTheScriptNeeds) {
  // The script needs 3 s and the option asks for 1, and the longer one wins: 3 * 60 = 180 frames.
  RunOptions o = With("at 3 expect count World 2\n");
  o.seconds = 1;
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  EXPECT_EQ(Dump(o)["frame"], 180);

  o = With("");
  // Zero seconds and no script still make a whole run: the scene loads, no frame is played, and
  // the game is told to quit before the dump is written.
  o.seconds = 0;
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  EXPECT_EQ(Dump(o)["frame"], 0);
  EXPECT_EQ(Dump(o)["quit"], true);
}

TEST_F(RunnerTest, TheSameRunDumpsTheSameBytes) {
  RunOptions o = With("joystick 0.3 0.7\nat 2 click World/Cook\nat 4 release\n");
  o.seconds = 5;
  o.seed = 7;
  ASSERT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  // Kept aside before the next run, which writes its dump to the same path.
  const std::string first = Read(o.dumpPath);
  ASSERT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  // Compares the raw text, so a changed key order or number format would fail here as much as a
  // changed value.
  EXPECT_EQ(Read(o.dumpPath), first);

  o.seed = 8;
  ASSERT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  EXPECT_NE(Read(o.dumpPath), first);  // the seed reaches the game's random numbers
}

TEST_F(RunnerTest, ASaveFileCarriesTheStoreFromOneRunToTheNext) {
  // The probe adds one to "runs" when it awakes, so the number shows how many runs have shared a
  // store.
  RunOptions o = With("expect store runs 1\n");
  o.savePath = (dir / "save.db").string();
  o.seconds = 0.5;
  ASSERT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  // The save path stays the same and the expectation changes: the second run must start from the 1
  // that the first one saved.
  o.scriptPath = File("second.script", "expect store runs 2\n");
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();

  // No save path is set here, so the store starts empty again and the count is back at 1.
  RunOptions memory = With("expect store runs 1\n");
  EXPECT_EQ(bistro::Run(memory, out, err), kExitOk) << err.str();
}

TEST_F(RunnerTest, ADamagedSaveIsSetAsideAndTheRunGoesOn) {
  RunOptions o = With("expect store runs 1\n");
  // The header of a settings file of ours, with nothing sound behind it.
  std::string damaged = std::string("SQLite format 3") + '\0' + std::string(52, '\x01') + "bist" +
                        std::string(4000, '\x01');
  // The magic text and its null byte take 16 bytes and the filler 52, which brings "bist" to
  // offset 68, where SQLite keeps a file's application id. That mark tells this file from the
  // plain text one further down.
  o.savePath = File("save.db", damaged);
  // No frame is needed: the save is opened and judged before play begins.
  o.seconds = 0;
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  EXPECT_NE(err.str(), "");  // the player is told the save was moved aside

  // A file that is not a save of ours is bad input, and stays as it was.
  err.str("");
  const std::string text = "this is not a database, just text that is long enough to look like one";
  o.savePath = File("notes.txt", text);
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput) << err.str();
  std::ifstream in(o.savePath, std::ios::binary);
  // Compared byte for byte in binary mode, so the refused file can have been neither moved nor
  // rewritten.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST_F(RunnerTest, BadInputExitsTwoBeforeAnythingRuns) {
  // The joystick takes two numbers, so the script fails in parsing. The cases below go on to the
  // scene, the save and the dump, with err cleared before each.
  RunOptions o = With("joystick 1\n");
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), o.scriptPath + ":1: missing V\n");

  err.str("");
  o = With("", R"({"objects": [{"name": "A", "components": [{"component": "RunnerProbe", "sped": 1}]}]})");
  // Names a save that does not exist yet, so that its absence afterwards shows the scene was
  // judged before the save was opened.
  o.savePath = (dir / "untouched.db").string();
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), o.scenePath + ": A: RunnerProbe.sped: unknown field 'sped' (did you mean 'speed'?)\n");
  EXPECT_FALSE(std::filesystem::exists(o.savePath));  // a bad scene does not touch the save
  EXPECT_FALSE(std::filesystem::exists(o.dumpPath));

  err.str("");
  o = With("");
  o.scenePath = (dir / "missing.json").string();
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), o.scenePath + ": cannot be read: No such file or directory\n");

  err.str("");
  o = With("");
  o.savePath = (dir / "no" / "such" / "dir" / "save.db").string();
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  // Some message is required, but its wording is left open here.
  EXPECT_NE(err.str(), "");

  err.str("");
  o = With("");
  o.dumpPath = (dir / "no" / "dump.json").string();
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  // rfind with a start of 0 can match at the beginning alone, so this tests how the message starts
  // and leaves its path and reason unchecked.
  EXPECT_EQ(err.str().rfind("bistro: cannot write the dump to", 0), 0u);
}

TEST_F(RunnerTest, ScriptsThatCannotBeUsedAreBadInput) {
  RunOptions o = With("");
  // On some systems a directory can be opened like a file and reads as nothing, which would pass
  // for an empty script.
  o.scriptPath = dir.string();
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), dir.string() + ": is a directory, not a script\n");
  EXPECT_FALSE(std::filesystem::exists(o.dumpPath));

  err.str("");
  // A value out of range is refused while parsing, so a script with a bad line at second 1 does
  // not play its first second.
  o = With("at 1 joystick 2 0\n");
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  EXPECT_EQ(err.str(), o.scriptPath + ":1: the joystick's axes run from -1 to 1, got 2\n");
}

TEST_F(RunnerTest, OutputsThatCannotBeWrittenAreRefusedBeforeTheRunAndTheSave) {
  const std::string missing = (dir / "no" / "such").string();
  const std::string scene = File("scene.json", kScene);
  // Not a database on purpose: the case that names it as both dump and save must be refused before
  // the file is opened for either use.
  const std::string oldSave = File("old.db", "kept as it is");
  struct Case {
    // An empty dump or analytics path means that output is not asked for; an empty save is
    // replaced by "fresh.db" in the loop.
    std::string dump, analytics, save;
    std::string error;
  };
  // The first four cannot be written, as the directory is missing or the path is one. The last
  // three would overwrite a file the run also uses. The final pair is spelt differently, with a
  // "." in the middle of one path, so comparing the two strings would not find the clash.
  const Case cases[] = {
      {missing + "/d.json", "", "", "bistro: cannot write the dump to '" + missing + "/d.json': No such file or directory"},
      {dir.string(), "", "", "bistro: cannot write the dump to '" + dir.string() + "': it is a directory"},
      {"", missing + "/a.jsonl", "",
       "bistro: cannot write analytics reports to '" + missing + "/a.jsonl': No such file or directory"},
      {"", dir.string(), "", "bistro: cannot write analytics reports to '" + dir.string() + "': it is a directory"},
      {oldSave, "", oldSave, "bistro: --dump '" + oldSave + "' is the same file as --save; it would be overwritten"},
      {"", scene, "", "bistro: --analytics '" + scene + "' is the same file as the scene; it would be overwritten"},
      {(dir / "x.json").string(), (dir / "." / "x.json").string(), "",
       "bistro: --dump and --analytics name the same file '" + (dir / "x.json").string() + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    err.str("");
    RunOptions o;
    o.scenePath = scene;
    o.dumpPath = c.dump;
    o.analyticsPath = c.analytics;
    // Every case has a save path, so that the checks after the run can show it was left alone.
    o.savePath = c.save.empty() ? (dir / "fresh.db").string() : c.save;
    EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
    EXPECT_EQ(err.str(), c.error + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "fresh.db"));  // the save was never opened
    EXPECT_EQ(Read(oldSave), "kept as it is");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.json"));
  }
}

TEST_F(RunnerTest, AWritableDumpIsNotLeftBehindEmptyWhenTheRunCannotStart) {
  RunOptions o = With("");
  // The dump path can be written but the save's directory is missing. Whatever was created to try
  // the dump must be gone once the save fails to open.
  o.savePath = (dir / "no" / "save.db").string();
  EXPECT_EQ(bistro::Run(o, out, err), kExitBadInput);
  EXPECT_FALSE(std::filesystem::exists(o.dumpPath));
}

TEST_F(RunnerTest, StoredValuesAreSetBeforeTheGameStartsAndDuringPlay) {
  RunOptions o = With(
      "expect store runs 6\n"  // the probe counted on from the value given
      "expect store bonus 1.5\n"
      "at 1 store clicks 41\n"
      "at 2 click World/Cook\n"
      "expect store clicks 42\n");
  // Each value holds its kind, then an int and a float, of which the kind picks one. The 5 must be
  // in the store before the probe awakes, since it counts on to 6 from there.
  o.store = {{"runs", {SettingsStore::Kind::Int, 5, 0}}, {"bonus", {SettingsStore::Kind::Float, 0, 1.5f}}};
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  nlohmann::json d = Dump(o);
  EXPECT_EQ(d["store"]["runs"], 6);
  // The kind has to survive into the dump: a float is written as a JSON float and not as a whole
  // number.
  EXPECT_TRUE(d["store"]["bonus"].is_number_float());
}

TEST_F(RunnerTest, AnotherFrameTimeKeepsScriptTimesInSeconds) {
  // The probe walks 2 a second: frame-rate independent movement is where it
  // should be after a second whatever the frame time.
  for (double frameTime : {1.0 / 30, 1.0 / 60, 1.0 / 120, 0.1}) {
    SCOPED_TRACE(frameTime);
    err.str("");
    // After one second the cook is at 2 in all four cases, by 30 steps of 2/30 or by 10 of 0.2.
    // The quit comes after 45, 90, 180 and 15 frames.
    RunOptions o = With("joystick 1 0\nat 1 expect position World/Cook 2 0 0\nat 1.5 quit\n");
    o.frameTime = frameTime;
    EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
    nlohmann::json d = Dump(o);
    EXPECT_EQ(d["frame"], FramesFor(1.5, frameTime));
    // None of these frame times is an exact binary number, so their sum may miss 1.5 slightly.
    EXPECT_NEAR(d["time"].get<double>(), 1.5, 1e-4);
  }
}

TEST_F(RunnerTest, AFailureInsideTheGameEndsTheRunWithOne) {
  // The object has no stick and no button; the probe just runs until its third frame throws.
  RunOptions o = With("", R"({"objects": [{"name": "A", "components": [{"component": "RunnerProbe", "failAtFrame": 3}]}]})");
  EXPECT_EQ(bistro::Run(o, out, err), kExitFailed);
  EXPECT_EQ(err.str(), "bistro: the game failed in frame 3: boom\n");
  // A dump is written even after the exception, and its frame number is that of the frame that
  // failed.
  EXPECT_EQ(Dump(o)["frame"], 3);
}

TEST_F(RunnerTest, TheEmbeddedSceneIsGoodAndRunsWhenNoSceneIsNamed) {
  SceneError error;
  // Checked on its own first, so a broken scene is reported with its place in the text and not
  // just as a failed run.
  EXPECT_TRUE(CheckScene(EmbeddedSceneText(), kEmbeddedSceneName, error)) << error.ToString();
  RunOptions o;
  o.seconds = 1;
  // A dash sends the dump to the output stream, so the whole of out can be parsed as JSON below.
  o.dumpPath = "-";
  EXPECT_EQ(bistro::Run(o, out, err), kExitOk) << err.str();
  nlohmann::json d = nlohmann::json::parse(out.str());
  EXPECT_EQ(d["frame"], 60);
  EXPECT_FALSE(d["objects"].empty());
}

// ------------------------------------------------------------- command line

struct CliResult {
  int code;
  std::string out, err;
};

// Has fresh streams for each call, so unlike the fixture's tests these need no clearing in
// between.
CliResult Cli(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = CommandLine(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(CommandLineTest, HelpIsThereForEveryCommand) {
  // The last entry asks for help after a scene and a seed. No such scene file is made in this
  // test, so help has to win before the scene is read.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"help"}, {"-h"}, {"run", "--help"}, {"help", "run"}, {"check", "--help"},
           {"help", "check"}, {"default-scene", "--help"}, {"help", "default-scene"},
           {"run", "scene.json", "--seed", "3", "--help"}}) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    CliResult r = Cli(args);
    EXPECT_EQ(r.code, kExitOk);
    // Help that was asked for goes to the output stream and counts as success.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
    EXPECT_NE(r.out.find("Exit codes"), std::string::npos);
  }
  for (const char* option : {"--seconds N", "--frame-time S", "--store KEY=VALUE"})
    EXPECT_NE(Cli({"run", "--help"}).out.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, MistakesExitTwoWithAHint) {
  struct Case {
    std::vector<std::string> args;
    // The whole text, with the hint that ends it. The hint names the command that was misused, so
    // a mistake in "run" points to the help of "run".
    const char* err;
  };
  // An option where a value should stand, as in "--script --seed", counts as a missing value,
  // while "-1" is taken as one and fails on its range. The long seed is 2 to the power of 64, one
  // more than 64 bits hold. The frame time may be a fraction: 1/5 is 0.2 and too long, 1/2000 is
  // 0.0005 and too short, and 1/0 is refused with the same text.
  const Case cases[] = {
      {{"fly"}, "bistro: unknown command 'fly' (run, check, default-scene or help)\nTry 'bistro --help'.\n"},
      {{"run", "--fast"}, "bistro run: unknown option '--fast'\nTry 'bistro run --help'.\n"},
      {{"run", "--seconds"}, "bistro run: --seconds needs a value\nTry 'bistro run --help'.\n"},
      {{"run", "--script", "--seed", "1"}, "bistro run: --script needs a value\nTry 'bistro run --help'.\n"},
      {{"run", "--dump="}, "bistro run: --dump needs a value\nTry 'bistro run --help'.\n"},
      {{"run", "--seconds", "-1"},
       "bistro run: --seconds takes a number of seconds from 0 to 1000000, got '-1'\nTry 'bistro run --help'.\n"},
      {{"run", "--seconds=ten"},
       "bistro run: --seconds takes a number of seconds from 0 to 1000000, got 'ten'\nTry 'bistro run --help'.\n"},
      {{"run", "--seconds", "inf"},
       "bistro run: --seconds takes a number of seconds from 0 to 1000000, got 'inf'\nTry 'bistro run --help'.\n"},
      {{"run", "--seed", "-1"}, "bistro run: --seed takes an unsigned integer, got '-1'\nTry 'bistro run --help'.\n"},
      {{"run", "--seed", "1.5"}, "bistro run: --seed takes an unsigned integer, got '1.5'\nTry 'bistro run --help'.\n"},
      {{"run", "--seed", "18446744073709551616"},
       "bistro run: --seed takes an unsigned integer, got '18446744073709551616'\nTry 'bistro run --help'.\n"},
      {{"run", "--frame-time", "0"}, "bistro run: --frame-time takes seconds from 0.001 to 0.1, such as 0.0333 or "
                                     "1/30, got '0'\nTry 'bistro run --help'.\n"},
      {{"run", "--frame-time", "0.2"}, "bistro run: --frame-time takes seconds from 0.001 to 0.1, such as 0.0333 or "
                                       "1/30, got '0.2'\nTry 'bistro run --help'.\n"},
      {{"run", "--frame-time=1/5"}, "bistro run: --frame-time takes seconds from 0.001 to 0.1, such as 0.0333 or "
                                    "1/30, got '1/5'\nTry 'bistro run --help'.\n"},
      {{"run", "--frame-time", "1/0"}, "bistro run: --frame-time takes seconds from 0.001 to 0.1, such as 0.0333 or "
                                       "1/30, got '1/0'\nTry 'bistro run --help'.\n"},
      {{"run", "--frame-time", "1/2000"}, "bistro run: --frame-time takes seconds from 0.001 to 0.1, such as 0.0333 "
                                          "or 1/30, got '1/2000'\nTry 'bistro run --help'.\n"},
      {{"run", "--frame-time", "nan"}, "bistro run: --frame-time takes seconds from 0.001 to 0.1, such as 0.0333 or "
                                       "1/30, got 'nan'\nTry 'bistro run --help'.\n"},
      {{"run", "--store", "money"}, "bistro run: --store takes KEY=VALUE, got 'money'\nTry 'bistro run --help'.\n"},
      {{"run", "--store", "=3"}, "bistro run: --store =3: the KEY is empty\nTry 'bistro run --help'.\n"},
      {{"run", "--store=money=lots"}, "bistro run: --store money=lots: expected an int, or a float with a decimal "
                                      "point, for VALUE, got 'lots'\nTry 'bistro run --help'.\n"},
      {{"run", "--store", "money="}, "bistro run: --store money=: expected an int, or a float with a decimal point, "
                                     "for VALUE, got ''\nTry 'bistro run --help'.\n"},
      {{"run", "--store", "money=99999999999"}, "bistro run: --store money=99999999999: '99999999999' is out of range "
                                                "for an int (write a decimal point for a float)\nTry 'bistro run "
                                                "--help'.\n"},
      {{"run", "a.json", "b.json"},
       "bistro run: only one scene can be run, got 'a.json' and 'b.json'\nTry 'bistro run --help'.\n"},
      {{"check"}, "bistro check: which scene? Name a scene file\nTry 'bistro check --help'.\n"},
      {{"check", "a.json", "b.json"},
       "bistro check: one scene at a time, got 'a.json' and 'b.json'\nTry 'bistro check --help'.\n"},
      {{"check", "--strict", "a.json"}, "bistro check: unknown option '--strict'\nTry 'bistro check --help'.\n"},
      {{"default-scene", "x"},
       "bistro default-scene: takes no arguments, got 'x'\nTry 'bistro default-scene --help'.\n"},
      {{"help", "fly"}, "bistro help: no command 'fly' (run, check or default-scene)\nTry 'bistro help --help'.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    CliResult r = Cli(c.args);
    EXPECT_EQ(r.code, kExitBadInput);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // With no arguments the usage text goes to the error stream and the exit code is that of bad
  // input, unlike help that was asked for.
  CliResult none = Cli({});
  EXPECT_EQ(none.code, kExitBadInput);
  EXPECT_NE(none.err.find("Usage:"), std::string::npos);
}

TEST_F(RunnerTest, CommandsReachTheRunnerAndTheChecker) {
  const std::string scene = File("scene.json", kScene);
  const std::string script = File("s.script", "at 0.5 expect store runs 1\n");
  // Both spellings, "--option=value" and "--option value", are used in one call. The seed is the
  // largest unsigned 64-bit number, one below the value refused in the mistakes above.
  CliResult r = Cli({"run", scene, "--script=" + script, "--seconds", "1", "--seed", "18446744073709551615",
                     "--dump", "-"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], 60);

  // An option given with "=" ends at the first one, so "--store=bonus=2.5" leaves "bonus=2.5" to
  // be split into key and value.
  r = Cli({"run", scene, "--seconds", "1", "--frame-time", "1/30", "--store", "runs=10", "--store=bonus=2.5",
           "--frame-time=0.02", "--dump", "-"});
  EXPECT_EQ(r.code, kExitOk) << r.err;
  nlohmann::json d = nlohmann::json::parse(r.out);
  // One second at 0.02 s a frame is 50 frames; the 1/30 given earlier would have made 30.
  EXPECT_EQ(d["frame"], 50);  // the last frame time given counts
  EXPECT_EQ(d["store"]["runs"], 11);
  EXPECT_EQ(d["store"]["bonus"], 2.5);

  r = Cli({"check", scene});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out, scene + ": ok\n");

  const std::string bad = File("bad.json", R"({"objects": [{"name": "A", "components": [{"component": "Nope"}]}]})");
  r = Cli({"check", bad});
  EXPECT_EQ(r.code, kExitBadInput);
  // An unknown type has no component name to show, so the message gives its place in the list
  // instead.
  EXPECT_EQ(r.err, bad + ": A: components[0]: unknown component type 'Nope'\n");

  r = Cli({"default-scene"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out.substr(0, EmbeddedSceneText().size()), EmbeddedSceneText());
  // The scene text comes first and unchanged, and the output ends in a newline.
  EXPECT_EQ(r.out.back(), '\n');
}

// Batch simulations play many runs in one process at once. Each run's world
// keeps everything it changes to itself (scene singletons, the pool, cameras,
// timed sequences and their frames, copies of templates), so runs on two
// threads at the same time play out exactly as one run alone.
TEST_F(RunnerTest, TwoRunsOnTwoThreadsAtOnceMatchOneRunAlone) {
  // The kitchen's loop: crates, the pool, the player's stacks, a station's
  // timed sequences and tweens all take part.
  RunOptions o;
  // These paths are relative, so the test has to run in the directory that holds "scenes".
  o.scenePath = "scenes/kitchen.json";
  o.scriptPath = "scenes/scripts/kitchen_loop.script";
  o.seed = 11;
  o.dumpPath = "-";
  struct Result {
    // Stays at -1 if a play never gets as far as setting it.
    int code = -1;
    std::string out, err;
  };
  // Every play has streams of its own but shares the options by reference, so they must not change
  // while the threads run.
  auto play = [&o](Result& r) {
    std::ostringstream dump, problems;
    r.code = bistro::Run(o, dump, problems);
    r.out = dump.str();
    r.err = problems.str();
  };
  Result alone;
  play(alone);
  // Stops the test here: dumps of a failed run would be nothing to compare the threads with.
  ASSERT_EQ(alone.code, kExitOk) << alone.err;
  ASSERT_EQ(alone.err, "");

  Result first, second;
  // Counts both threads in, so that neither starts its run before the other is ready.
  std::latch start(2);
  auto together = [&](Result& r) {
    start.arrive_and_wait();  // both worlds load and play at the same time
    play(r);
  };
  // std::thread copies its arguments; std::ref is what lets each thread fill its own Result out
  // here.
  std::thread a(together, std::ref(first));
  std::thread b(together, std::ref(second));
  // Both results may be read only after the joins, which wait for the threads to have written
  // them.
  a.join();
  b.join();
  for (const Result* r : {&first, &second}) {
    EXPECT_EQ(r->code, kExitOk) << r->err;
    EXPECT_EQ(r->err, "");
    // Compared inside EXPECT_TRUE, which keeps two whole dumps out of the failure message.
    EXPECT_TRUE(r->out == alone.out) << "a run on a thread of its own played out differently";
  }
}

}  // namespace
}  // namespace bistro
