/*
 * Tests run scripts in two stages: ParseScript turns text into timed commands, and ApplyCommand
 * carries out one command on a live world. The parse tests look at the commands' fields, their
 * times and the exact text of each refusal. The later tests load a small scene, boot it and send
 * one line at a time through both stages, getting back an empty string or the reason it failed.
 * Times play no part in that second stage: a command is applied at once, and a test that needs
 * frames or a later clock moves the world itself.
 */
#include "runner/script.h"

#include <gtest/gtest.h>

#include "frame/money_manager.h"
#include "platform/core/component_registry.h"
#include "platform/ui/joystick.h"
#include "platform/data/scene_file.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"
#include "platform/present/animator.h"

namespace bistro {
namespace {

// A failed parse marks the test as failed but does not stop it, so callers assert the number of
// commands before they index into them.
Script Parse(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "t.script", s, error)) << error;
  return s;
}

// The other half of Parse: text that is accepted by mistake fails the test and gives an empty
// message.
std::string ParseError(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_FALSE(ParseScript(text, "t.script", s, error));
  return error;
}

TEST(ScriptParseTest, TimesComeFromAtAndWait) {
  // The script keeps a cursor in time. "wait" moves it on from where it is, "at" sets it, and
  // other lines take their time from it.
  Script s = Parse(
      "# a comment\n"
      "joystick 1 0\n"
      "\n"
      "wait 1.5\n"
      "release   # back to rest\n"
      "at 2 pause\n"
      "resume\n"
      "at 2.01 quit\n");
  // Eight lines give five commands: the comment, the blank line and the wait add none.
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].time, 0);
  // Comments and blank lines still count as lines, so error messages match what an editor shows.
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(s.commands[1].time, 1.5);
  // The comment after the command is cut off; left in place it would be refused as extra words.
  EXPECT_EQ(s.commands[1].op, ScriptOp::Release);
  EXPECT_EQ(s.commands[2].time, 2);
  EXPECT_EQ(s.commands[3].time, 2);  // `at` moved the cursor
  EXPECT_EQ(s.commands[4].time, 2.01);
  EXPECT_EQ(s.endTime, 2.01);
}

TEST(ScriptParseTest, ATrailingWaitMakesTheScriptLonger) {
  // The wait has no command after it, yet the script lasts 1 + 4 = 5 s.
  EXPECT_EQ(Parse("at 1 joystick 0 1\nwait 4\n").endTime, 5);
  EXPECT_EQ(Parse("").endTime, 0);
}

TEST(ScriptTimeTest, ACommandRunsAtTheFirstFrameBoundaryAtOrAfterItsTime) {
  struct Case {
    double seconds, frameTime;
    long long frames;
  };
  // Times between two frames round up: 2.01 s at 60 a second is 120.6, so frame 121, and 0.5 /
  // 0.0333 is 15.02, so 16. Quotients that are whole on paper, such as 0.4995 / 0.0333 = 15, must
  // not gain a frame from a rounding error in the division. The last case is the longest script at
  // the shortest frame time.
  const Case cases[] = {
      {0, 1.0 / 60, 0},      {0.1, 1.0 / 60, 6},     {1, 1.0 / 60, 60},   {2.01, 1.0 / 60, 121},
      {1.0 / 60, 1.0 / 60, 1}, {1, 1.0 / 30, 30},    {0.05, 1.0 / 30, 2}, {1, 1.0 / 120, 120},
      {0.5, 0.0333, 16},     {0.4995, 0.0333, 15},  {3, 0.1, 30},        {1000000, 0.001, 1'000'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.frameTime));
    EXPECT_EQ(FramesFor(c.seconds, c.frameTime), c.frames);
  }
}

TEST(ScriptParseTest, LineEndingsAndAByteOrderMarkFromOtherEditorsAreFine) {
  // The first three bytes are the UTF-8 byte order mark, which would otherwise become part of the
  // first command's name. The carriage returns must not reach the last word of a line either.
  Script s = Parse("\xEF\xBB\xBFjoystick 1 0\r\nwait 1\r\nrelease\r\n");
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].time, 1);
}

TEST(ScriptParseTest, EveryCommandKeepsWhatItNeeds) {
  // One line for each shape of argument: bare numbers, quoted text with spaces, true or false, and
  // a JSON value that takes up the rest of its line.
  Script s = Parse(
      "joystick -0.5 1\n"
      "teleport 1 2.5 -3\n"
      "click \"Canvas/Buy Button\"\n"
      "expect store money 45\n"
      "expect store PlayerX 6.5\n"
      "expect log \"Customer Count: 3\"\n"
      "expect nolog Error\n"
      "expect active World/Door false\n"
      "expect visible World/Door/Knob true\n"
      "expect position Player 1 0 2\n"
      "expect position Player 1 0 2 0.5\n"
      "expect field World/Pot SceneProbe portion.count 3\n"
      "expect field World/Pot SceneProbe[1] list [1, 2, \"a b\"]  # trailing comment\n"
      "expect count World 4\n");
  ASSERT_EQ(s.commands.size(), 14u);
  const auto& c = s.commands;
  // The two axes go into x and y, and z stays 0. A teleport uses all three.
  EXPECT_EQ(c[0].vector, (Vec3{-0.5f, 1, 0}));
  EXPECT_EQ(c[1].vector, (Vec3{1, 2.5f, -3}));
  EXPECT_EQ(c[2].path, "Canvas/Buy Button");
  // The label is what failure messages print. It has the path without its quotes and, as the next
  // check shows, leaves out the expected value.
  EXPECT_EQ(c[2].label, "click Canvas/Buy Button");
  EXPECT_EQ(c[3].label, "expect store money");
  // How a number is written decides its kind: 45 is an int, 6.5 a float.
  EXPECT_TRUE(c[3].value.is_number_integer());
  EXPECT_TRUE(c[4].value.is_number_float());
  EXPECT_EQ(c[5].path, "Customer Count: 3");
  // For log text the quotes stay in the label, which marks where the text begins and ends.
  EXPECT_EQ(c[5].label, "expect log \"Customer Count: 3\"");
  EXPECT_EQ(c[6].op, ScriptOp::ExpectNoLog);
  EXPECT_EQ(c[7].op, ScriptOp::ExpectActive);
  EXPECT_FALSE(c[7].flag);
  EXPECT_EQ(c[8].op, ScriptOp::ExpectVisible);
  EXPECT_TRUE(c[8].flag);
  // The tolerance when the line gives none; a fourth number after the position replaces it.
  EXPECT_FLOAT_EQ(c[9].tolerance, 0.01f);
  EXPECT_FLOAT_EQ(c[10].tolerance, 0.5f);
  // The path into the field is kept as written and is followed when the command runs.
  EXPECT_EQ(c[11].field, "portion.count");
  EXPECT_EQ(c[11].value, 3);
  // The index picks one of several components of the same type and stays part of the name.
  EXPECT_EQ(c[12].component, "SceneProbe[1]");
  // Spaces inside the JSON do not split it, and the comment behind it is not part of it.
  EXPECT_EQ(c[12].value, nlohmann::json::parse(R"([1, 2, "a b"])"));
  EXPECT_EQ(c[13].number.lo, 4);
  // A single count is stored in "lo" with "range" off; "hi" matters for ranges.
  EXPECT_FALSE(c[13].number.range);
}

TEST(ScriptParseTest, RangesToleranceAndKindsAreKept) {
  // Mostly the same expectations with LO..HI in place of a number. The "#3" in a path is a sibling
  // index: a "#" inside a word starts no comment.
  Script s = Parse(
      "store money 100\n"
      "store PlayerX 6.0\n"
      "expect count Pool/FoodBox 11..13\n"
      "expect store money 40..50.5\n"
      "expect localposition Pool/FoodBox#3 -1..1 0 2 0\n"
      "expect field A Probe ratio 0.25..0.5\n"
      "expect animator Player/Model is_run true\n"
      "expect animator Player/Model speed 0..1\n"
      "expect haptics Light 2..3 within 0.5\n"
      "expect analytics mission_completed 1 mission 2\n");
  ASSERT_EQ(s.commands.size(), 10u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].op, ScriptOp::Store);
  EXPECT_TRUE(c[0].value.is_number_integer());
  EXPECT_TRUE(c[1].value.is_number_float());  // the decimal point makes it a float
  EXPECT_TRUE(c[2].number.range);
  EXPECT_EQ(c[2].number.lo, 11);
  EXPECT_EQ(c[2].number.hi, 13);
  // Marks an expectation that is compared as a number, with its bounds in "number" and not in
  // "value".
  EXPECT_TRUE(c[3].numeric);
  // The two ends need not be written alike: 40 is whole and 50.5 is not.
  EXPECT_EQ(c[3].number.hi, 50.5);
  EXPECT_EQ(c[4].path, "Pool/FoodBox#3");
  // Each axis is a number or a range by itself, so a position can be loose in x and strict in z.
  EXPECT_TRUE(c[4].axes[0].range);
  EXPECT_FALSE(c[4].axes[2].range);
  // A tolerance written as 0 is kept and does not fall back to the default of 0.01.
  EXPECT_EQ(c[4].tolerance, 0);
  EXPECT_TRUE(c[5].numeric);
  EXPECT_EQ(c[6].name, "is_run");
  EXPECT_EQ(c[6].value, true);
  // true and false stay JSON values, while the speed range in the next line is numeric.
  EXPECT_FALSE(c[6].numeric);
  EXPECT_TRUE(c[7].numeric);
  EXPECT_EQ(c[8].name, "Light");
  EXPECT_EQ(c[8].within, 0.5);
  // The mission number narrows which reports are counted and is separate from the count before it.
  EXPECT_EQ(c[9].mission, 2);
}

TEST(ScriptParseTest, BadLinesAreNamedByFileAndLine) {
  struct Case {
    const char* text;
    // The whole message, from the file and line on, so a change of wording anywhere in it shows up
    // here.
    const char* error;
  };
  // A near miss such as "joystik" gets a suggestion, while "jump" and "wallet" get the bare list
  // of choices. Values to store must fit their kind: 3000000000 is over the int limit of
  // 2147483647, and 1.0e39 over the largest float, about 3.4e38. "1e3" has no decimal point and is
  // refused as neither kind. Text with two faults is refused at the first one met, and the line
  // number counts blank lines.
  const Case cases[] = {
      {"jump 1", "t.script:1: unknown command 'jump' (at, wait, joystick, release, walk, teleport, click, activate, "
                 "store, pause, resume, quit or expect)"},
      {"joystik 1 0", "t.script:1: unknown command 'joystik' (did you mean 'joystick'?) (at, wait, joystick, release, "
                      "walk, teleport, click, activate, store, pause, resume, quit or expect)"},
      {"wakl 1 2", "t.script:1: unknown command 'wakl' (did you mean 'walk'?) (at, wait, joystick, release, walk, "
                   "teleport, click, activate, store, pause, resume, quit or expect)"},
      {"wait 0 until money 3", "t.script:1: 'wait N until' waits at most N seconds, which must be more than 0"},
      {"wait 5 untill money 3", "t.script:1: unexpected 'untill' at the end of the line"},
      {"wait until monye 3", "t.script:1: unknown expectation 'monye' (did you mean 'money'?) (store, log, nolog, "
                             "active, visible, position, localposition, rotation, localrotation, scale, localscale, "
                             "field, count, animator, haptics, analytics or money)"},
      {"wait until count A", "t.script:1: missing N"},
      {"walk 1", "t.script:1: missing Z"},
      {"walk 1 north", "t.script:1: expected a number for Z, got 'north'"},
      {"walk 1 2 within 0", "t.script:1: a walk's tolerance must be more than 0, got 0"},
      {"walk 1 2 within -0.5", "t.script:1: a walk's tolerance must be more than 0, got -0.5"},
      {"walk 1 2 within", "t.script:1: missing the tolerance after 'within'"},
      {"walk 1 2 within near", "t.script:1: expected a number for the tolerance after 'within', got 'near'"},
      {"walk 1 2 within 0.2 fast", "t.script:1: unexpected 'fast' at the end of the line"},
      {"walk 1 2 fast", "t.script:1: unexpected 'fast' at the end of the line"},
      // A teleport's X Y Z written for a walk: the Y is not taken for Z nor
      // the Z for a tolerance.
      {"walk 1 0 2", "t.script:1: walk takes X Z, and a tolerance only after 'within': to walk to (1, 2) write "
                     "'walk 1 2', for a tolerance of 2 'walk 1 0 within 2'"},
      {"walk -6 0 10.5", "t.script:1: walk takes X Z, and a tolerance only after 'within': to walk to (-6, 10.5) "
                         "write 'walk -6 10.5', for a tolerance of 10.5 'walk -6 0 within 10.5'"},
      {"walk 1 2 0.2", "t.script:1: walk takes X Z, and a tolerance only after 'within': to walk to (1, 0.2) write "
                       "'walk 1 0.2', for a tolerance of 0.2 'walk 1 2 within 0.2'"},
      {"\n\njoystick 1", "t.script:3: missing V"},
      {"joystick 1 x", "t.script:1: expected a number for V, got 'x'"},
      {"joystick 1 nan", "t.script:1: expected a number for V, got 'nan'"},
      {"joystick 2 0", "t.script:1: the joystick's axes run from -1 to 1, got 2"},
      {"joystick 0 -1.5", "t.script:1: the joystick's axes run from -1 to 1, got -1.5"},
      {"release now", "t.script:1: unexpected 'now' at the end of the line"},
      {"teleport 1 2", "t.script:1: missing Z"},
      {"click", "t.script:1: missing PATH"},
      {"activate A/B maybe", "t.script:1: expected true or false for the state to set, got 'maybe'"},
      {"click \"A/B", "t.script:1: a double quote is not closed"},
      {"store", "t.script:1: missing KEY"},
      {"store money", "t.script:1: missing VALUE"},
      {"store money lots", "t.script:1: expected an int, or a float with a decimal point, for VALUE, got 'lots'"},
      {"store money 1e3", "t.script:1: expected an int, or a float with a decimal point, for VALUE, got '1e3'"},
      {"store money 3000000000",
       "t.script:1: '3000000000' is out of range for an int (write a decimal point for a float)"},
      {"store money 1.0e39", "t.script:1: '1.0e39' is out of range for a float"},
      {"store money 3 4", "t.script:1: unexpected '4' at the end of the line"},
      {"store \"a\tb\" 3", "t.script:1: the KEY holds a control character"},
      {"wait", "t.script:1: missing the seconds to wait"},
      {"wait -1", "t.script:1: cannot wait a negative time"},
      {"wait 2000000", "t.script:1: the script runs past 1000000 s"},
      {"at", "t.script:1: missing the time in seconds"},
      {"at 3", "t.script:1: missing the command to run at 3"},
      {"at -1 pause", "t.script:1: times cannot be negative"},
      {"at 1 wait 2", "t.script:1: 'at' takes a command, not 'wait'"},
      {"at 5 pause\nat 2 resume", "t.script:2: time 2 is before the script's time 5; lines run in order"},
      {"at 1 quit\nat 2 expect count A 1", "t.script:2: nothing runs after the quit at line 1"},
      {"expect", "t.script:1: missing what to expect (store, log, nolog, active, visible, position, localposition, "
                 "rotation, localrotation, scale, localscale, field, count, animator, haptics, analytics or money)"},
      {"expect wallet 3", "t.script:1: unknown expectation 'wallet' (store, log, nolog, active, visible, position, "
                         "localposition, rotation, localrotation, scale, localscale, field, count, animator, "
                         "haptics, analytics or money)"},
      {"expect postion A 1 2 3",
       "t.script:1: unknown expectation 'postion' (did you mean 'position'?) (store, log, nolog, active, visible, "
       "position, localposition, rotation, localrotation, scale, localscale, field, count, animator, haptics, "
       "analytics or money)"},
      {"expect store money", "t.script:1: missing VALUE"},
      {"expect store money lots", "t.script:1: expected a number or a range LO..HI for VALUE, got 'lots'"},
      {"expect store money 50..40", "t.script:1: the range 50..40 runs backwards"},
      {"expect store money 40..", "t.script:1: expected a range LO..HI of numbers for VALUE, got '40..'"},
      {"expect log Customer Count", "t.script:1: put the TEXT in double quotes when it has spaces"},
      {"expect log \"\"", "t.script:1: the TEXT to look for is empty"},
      {"expect active A yes", "t.script:1: expected true or false for the expected state, got 'yes'"},
      {"expect position A 1 2 3 -1", "t.script:1: the tolerance cannot be negative"},
      {"expect localposition A 1 x 3", "t.script:1: expected a number or a range LO..HI for Y, got 'x'"},
      {"expect rotation A 0 90", "t.script:1: missing Z"},
      {"expect localscale A 1 1 1 1 1", "t.script:1: unexpected '1' at the end of the line"},
      {"expect field A Probe x",
       "t.script:1: missing VALUE (a JSON value: 3, 2.5, true, \"text\", [1, 2], or a range LO..HI)"},
      {"expect field A Probe x.[1] 3", "t.script:1: 'x.[1]' is not a field path like name, list[2] or record.name"},
      {"expect field A Probe x[] 3", "t.script:1: 'x[]' is not a field path like name, list[2] or record.name"},
      {"expect field A Probe x abc", "t.script:1: VALUE 'abc' is not a JSON value (text goes in double quotes)"},
      {"expect field A Probe x 3..2", "t.script:1: the range 3..2 runs backwards"},
      {"expect count A -1", "t.script:1: expected a count (0, 1, 2, ... or LO..HI) for N, got '-1'"},
      {"expect count A 1.5", "t.script:1: expected a count (0, 1, 2, ... or LO..HI) for N, got '1.5'"},
      {"expect count A 13..11", "t.script:1: the range 13..11 runs backwards"},
      {"expect count A 11..x", "t.script:1: expected a range LO..HI of numbers for N, got '11..x'"},
      {"expect animator A is_run", "t.script:1: missing VALUE (true, false, a number or LO..HI)"},
      {"expect animator A is_run yes", "t.script:1: expected a number or a range LO..HI for VALUE (true, false, a "
                                       "number or LO..HI), got 'yes'"},
      {"expect haptics", "t.script:1: missing KIND (Light, Medium, Soft, Success, Warning, Continuous or any)"},
      {"expect haptics Lihgt 1", "t.script:1: unknown haptic kind 'Lihgt' (did you mean 'Light'?) (Light, Medium, "
                                 "Soft, Success, Warning, Continuous or any)"},
      {"expect haptics Light", "t.script:1: missing N"},
      {"expect haptics Light 1 within", "t.script:1: missing the seconds after 'within'"},
      {"expect haptics Light 1 within 0", "t.script:1: the seconds after 'within' must be more than 0"},
      {"expect haptics Light 1 since 2", "t.script:1: unexpected 'since' at the end of the line"},
      {"expect analytics mission_complete 1",
       "t.script:1: unknown analytics kind 'mission_complete' (did you mean 'mission_completed'?) (setup, "
       "mission_started, mission_completed or any)"},
      {"expect analytics setup 1 mission x", "t.script:1: expected a mission number after 'mission', got 'x'"},
      {"expect analytics setup 1 mission", "t.script:1: missing the mission number"},
      {"expect money", "t.script:1: missing N"},
      {"expect money lots", "t.script:1: expected a number or a range LO..HI for N, got 'lots'"},
      {"expect money 30 40", "t.script:1: unexpected '40' at the end of the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseError(c.text), c.error);
  }
}

// Carrying out an expectation walks its value; one nested a hundred thousand
// deep used to exhaust the stack there. Brackets inside text do not count.
TEST(ScriptParseTest, AnExpectedValueNestedTooDeepIsRefused) {
  // The brackets match, so depth is the one thing wrong with the value.
  std::string deep = "expect field P C f " + std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(ParseError(deep), "t.script:1: VALUE is nested more than 64 deep; no field of the game is");
  // Exactly 64 levels is the deepest value that is accepted.
  std::string fine = "expect field P C f " + std::string(64, '[') + std::string(64, ']');
  Parse(fine);
  // A thousand brackets inside a string are one flat value, so counting depth has to skip quoted
  // text.
  Parse("expect field P C f \"" + std::string(1000, '[') + "\"");
}

// Walks are written as taking no time; the player plays them out and moves
// the clock. What it needs: the target, the tolerance, and for each `at` the
// time the lines before it had reached.
TEST(ScriptParseTest, AWalkKeepsItsTargetAndToleranceAndTakesNoScriptTime) {
  Script s = Parse(
      "at 1 walk -6 10\n"
      "walk 2.5 -3 within 0.4\n"
      "wait 2\n"
      "expect money 30\n"
      "at 3.5 release\n"
      "wait 1\n");
  ASSERT_EQ(s.commands.size(), 4u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].op, ScriptOp::Walk);
  EXPECT_EQ(c[0].label, "walk -6 10");
  // A walk gives X and Z, which go to x and z of the vector and not to x and y as a joystick's
  // axes do.
  EXPECT_FLOAT_EQ(c[0].vector.x, -6);
  EXPECT_FLOAT_EQ(c[0].vector.z, 10);
  EXPECT_FLOAT_EQ(c[0].tolerance, kWalkTolerance);
  EXPECT_TRUE(c[0].at);
  // The time the script had reached before this line's "at" moved it, here the very start.
  EXPECT_EQ(c[0].follows, 0);
  EXPECT_FLOAT_EQ(c[1].tolerance, 0.4f);
  // The walk before it takes no script time, so this one still stands at 1 although it can run
  // only later.
  EXPECT_EQ(c[1].time, 1);
  EXPECT_FALSE(c[1].at);
  // The cursor was at 1 and the wait adds 2; neither walk adds anything.
  EXPECT_EQ(c[2].time, 3);
  EXPECT_EQ(c[3].time, 3.5);
  EXPECT_TRUE(c[3].at);
  // The lines before reached 3 and the "at" asks for 3.5. From the two the player can tell whether
  // the walks left enough time.
  EXPECT_EQ(c[3].follows, 3);
  // The last "at" sets 3.5 and the trailing wait adds 1.
  EXPECT_EQ(s.endTime, 4.5);
}

// A wait for an expectation is the expectation, held at most so long.
TEST(ScriptParseTest, AWaitUntilIsAnExpectationWithALimit) {
  // Without a number the wait gets the default limit; with one, as in the second line, the limit
  // is that many seconds.
  Script s = Parse(
      "wait until field Restaurant/Dinner DinnerManager OnDinner false\n"
      "wait 30 until money 45..60\n"
      "expect money 45\n");
  ASSERT_EQ(s.commands.size(), 3u);
  const auto& c = s.commands;
  // There is no op of its own for such a wait: it has that of the expectation, with "until" set.
  EXPECT_EQ(c[0].op, ScriptOp::ExpectField);
  EXPECT_EQ(c[0].label, "wait until field Restaurant/Dinner DinnerManager OnDinner");
  EXPECT_EQ(c[0].until, kUntilSeconds);
  EXPECT_EQ(c[1].op, ScriptOp::ExpectMoney);
  EXPECT_EQ(c[1].label, "wait until money");
  EXPECT_EQ(c[1].until, 30);
  // Like a walk, the wait takes no script time, since how long it lasts is known only in play.
  EXPECT_EQ(c[1].time, 0);
  // -1 marks a plain expectation, which is checked once and at once.
  EXPECT_EQ(c[2].until, -1);
  EXPECT_EQ(s.endTime, 0);
}

TEST(ScriptParseTest, CommandsAfterQuitAtTheSameMomentStillRun) {
  // Lines at the moment of the quit may check what the game stored as it quit. A later time is
  // refused, as the list of bad lines shows.
  Script s = Parse("at 1 quit\nexpect store money 30\n");
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].time, 1);
  EXPECT_EQ(s.endTime, 1);
}

TEST(ScriptParseTest, UnreadableFilesAreNamed) {
  Script s;
  std::string error;
  EXPECT_FALSE(LoadScript("/nonexistent/x.script", s, error));
  // The reason is the system's own text for a missing file, after the path as it was given.
  EXPECT_EQ(error, "/nonexistent/x.script: cannot be read: No such file or directory");
  // A directory would otherwise read as an empty script that passes.
  EXPECT_FALSE(LoadScript("tests", s, error));
  // The path is relative, so this test needs to run in the directory that holds "tests".
  EXPECT_EQ(error, "tests: is a directory, not a script");
}

// Gives "expect field" an int, an enum and a list of vectors to look into.
class ScriptProbe : public Component {
  BISTRO_COMPONENT(ScriptProbe)

 public:
  enum class Mood { Calm, Busy };
  int value = 0;
  // The scene below does not set it, so the test that expects "Busy" reads this default.
  Mood mood = Mood::Busy;
  std::vector<Vec3> points;
  // Defined further down, after the enum's names: a template must be specialized before its first
  // use, and describing "mood" uses it.
  void Describe(FieldVisitor& v) override;
};

}  // namespace

// The unnamed namespace is closed for this and opened again after it, because a specialization has
// to stand in a namespace that encloses the template.
template <>
struct EnumTraits<ScriptProbe::Mood> {
  static constexpr std::string_view name = "Mood";
  // Pairs each name with the enum's value: Calm is 0 and Busy 1, in the order they are declared.
  // This is what lets a script expect "Busy" and not 1.
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Busy", 1}};
};

namespace {

// Sets the names a script can ask for. They come back in the failure text that lists an object's
// fields.
void ScriptProbe::Describe(FieldVisitor& v) {
  Field(v, "value", value);
  Field(v, "mood", mood);
  Field(v, "points", points);
}
BISTRO_REGISTER_COMPONENT(ScriptProbe);

// Each test gets a world of its own, loaded and booted but with no frame played yet.
class ScriptApplyTest : public ::testing::Test {
 protected:
  World world;

  void SetUp() override {
    SceneError error;
    // The messages below depend on this scene's details. World has nine children. Door is inactive
    // while its child Knob is active in itself. Pot has two probes, with values 3 and 4. Shelf has
    // three children of one name and a fourth whose name contains a "#". Arm is turned and scaled,
    // so Hand differs in local and world terms.
    ASSERT_TRUE(LoadScene(world, R"({"objects": [
      {"name": "World", "children": [
        {"name": "Stick", "components": [{"component": "Joystick"}]},
        {"name": "Cook", "tag": "Player", "position": [1, 0, 0]},
        {"name": "Door", "active": false, "children": [{"name": "Knob"}]},
        {"name": "Pot", "components": [{"component": "ScriptProbe", "value": 3, "points": [[1, 2, 3]]},
                                       {"component": "ScriptProbe", "value": 4}]},
        {"name": "Buy", "components": [{"component": "Button"}]},
        {"name": "Locked", "components": [{"component": "Button", "interactable": false}]},
        {"name": "Shelf", "children": [{"name": "Box"}, {"name": "Box", "position": [0, 1, 0]},
                                       {"name": "Box", "position": [0, 2, 0]}, {"name": "Jar#2"}]},
        {"name": "Arm", "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
          {"name": "Hand", "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [0.5, 1, 1]}]},
        {"name": "Model", "components": [{"component": "Animator"}]}
      ]}]})",
                          "t.json", error))
        << error.ToString();
    // Boot plays no frame, so first-frame work is still ahead; the test of clicks without a
    // listener relies on that.
    world.Boot();
  }

  // "" when the command holds, else why not.
  std::string Apply(const std::string& line) {
    Script s;
    std::string error;
    // The prefix keeps a typing mistake in a test's line from passing as a failure of the command.
    if (!ParseScript(line, "t.script", s, error)) return "parse: " + error;
    std::string failure;
    // Applies the first command alone, whatever its time. at() throws if the line gave none, as a
    // lone "wait" would.
    if (!ApplyCommand(s.commands.at(0), world, failure)) return failure;
    return "";
  }
};

TEST_F(ScriptApplyTest, InputCommandsReachTheJoystickPlayerAndButtons) {
  Joystick* stick = world.scene.FindByPath("World/Stick")->GetComponent<Joystick>();
  // The values can be read from the stick at once, with no frame in between.
  EXPECT_EQ(Apply("joystick 0.5 -0.5"), "");
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f);
  EXPECT_EQ(Apply("release"), "");
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0);

  EXPECT_EQ(Apply("teleport 4 0 -2"), "");
  // "teleport" names no object: it moves the active one tagged "Player", which is the cook here.
  EXPECT_EQ(world.scene.FindByPath("World/Cook")->position(), (Vec3{4, 0, -2}));

  Button* buy = world.scene.FindByPath("World/Buy")->GetComponent<Button>();
  int bought = 0;
  // Without a listener the click would be refused. The connection is held in a variable, since the
  // handler is unhooked when it goes.
  ButtonConnection onBuy = buy->Connect([&] { ++bought; });
  EXPECT_EQ(Apply("click World/Buy"), "");
  EXPECT_EQ(buy->clickCount(), 1);
  EXPECT_EQ(bought, 1);
  // These failures come from different steps: the button refuses, the component is missing, or the
  // path leads nowhere, with the last part that was found named.
  EXPECT_EQ(Apply("click World/Locked"), "the button is not interactable");
  EXPECT_EQ(Apply("click World/Pot"), "'World/Pot' has no Button component");
  EXPECT_EQ(Apply("click World/Nope"), "no object at 'World/Nope': 'World' has no child 'Nope'");
  world.scene.FindByPath("World/Buy")->SetActive(false);
  EXPECT_EQ(Apply("click World/Buy"), "the button's object is inactive");
  // An inactive object can still be found by its path, or nothing could switch it on again.
  EXPECT_EQ(Apply("activate World/Buy true"), "");
  EXPECT_EQ(Apply("click World/Buy"), "");
  EXPECT_EQ(Apply("activate World/Buy false"), "");
  EXPECT_FALSE(world.scene.FindByPath("World/Buy")->activeSelf());
  EXPECT_EQ(Apply("activate World/Nope true"), "no object at 'World/Nope': 'World' has no child 'Nope'");

  world.scene.FindByPath("World/Stick")->SetActive(false);
  // An inactive stick does not count, so the message speaks of an active one although the object
  // still exists.
  EXPECT_EQ(Apply("joystick 1 0"), "no active Joystick in the scene");
  world.scene.FindByPath("World/Cook")->SetActive(false);
  // The search by tag passes over inactive objects as well.
  EXPECT_EQ(Apply("teleport 0 0 0"), "no active object is tagged \"Player\"");
}

// A press that reaches no listener does nothing; `click` used to report it
// as done. Before its first frame a button may still be waiting for what
// wires it then.
TEST_F(ScriptApplyTest, AClickNothingListensToFailsAndSaysWhy) {
  Button* buy = world.scene.FindByPath("World/Buy")->GetComponent<Button>();
  // No frame has been played, so the message allows for a listener that is wired in the first one.
  EXPECT_EQ(Apply("click World/Buy"),
            "the button has no listener yet: its first frame, which may wire it, is the next one");
  // After one frame that excuse is gone, and the same click gets the final answer.
  world.Frame(1 / 60.0f);
  EXPECT_EQ(Apply("click World/Buy"), "the button has no listener: nothing is wired to its press");
  EXPECT_EQ(buy->clickCount(), 0) << "a refused click is no press";
  {
    // The connection lives until the end of this block; the click after it finds no listener
    // again.
    ButtonConnection onBuy = buy->Connect([] {});
    EXPECT_EQ(Apply("click World/Buy"), "");
  }
  EXPECT_EQ(Apply("click World/Buy"), "the button has no listener: nothing is wired to its press");
  // Just the click inside the block counted; the refused ones before and after it did not.
  EXPECT_EQ(buy->clickCount(), 1);
}

TEST_F(ScriptApplyTest, PauseResumeAndQuitDriveTheApplication) {
  EXPECT_EQ(Apply("pause"), "");
  // Read from the world right after the command, with no frame played between.
  EXPECT_TRUE(world.paused());
  EXPECT_EQ(Apply("resume"), "");
  EXPECT_FALSE(world.paused());
  EXPECT_EQ(Apply("quit"), "");
  EXPECT_TRUE(world.quitting());
}

TEST_F(ScriptApplyTest, ExpectationsSayWhatWasExpectedAndWhatWasThere) {
  // One int and one float, since the two are stored as different kinds and both are compared with
  // script numbers.
  world.store->SetInt("money", 30);
  world.store->SetFloat("PlayerX", 6.0f);
  world.log.Info("Customer Count: 3");
  struct Case {
    const char* line;
    const char* failure;
  };
  // Numbers may differ by a little: 30.0005 matches 30 and 6.0009 matches 6, inside lists too.
  // "active" looks at an object's own switch and "visible" at its parents as well, so Knob is
  // active but not visible under the closed Door. A component without an index is the first of its
  // type. A range on a field that is no number fails and shows the value it found.
  const Case cases[] = {
      {"expect store money 30", ""},
      {"expect store money 30.0005", ""},
      {"expect store money 45", "expected 45, got 30"},
      {"expect store PlayerX 6", ""},
      {"expect store PlayerX 6.0009", ""},
      {"expect store PlayerX 6.5", "expected 6.5, got 6"},
      {"expect store day 1", "expected 1, got nothing (the key is not stored)"},
      {"expect log \"Count: 3\"", ""},
      {"expect log \"Count: 4\"", "no log line contains it (1 line)"},
      {"expect nolog \"Count: 4\"", ""},
      {"expect nolog Customer", "log line 1 has it: \"Customer Count: 3\""},
      {"expect active World/Door false", ""},
      {"expect active World/Door/Knob true", ""},
      {"expect visible World/Door/Knob true", "expected true, got false"},
      {"expect active World/Gone true", "no object at 'World/Gone': 'World' has no child 'Gone'"},
      {"expect position World/Cook 1 0 0", ""},
      {"expect position World/Cook 1.005 0 0", ""},
      {"expect position World/Cook 1.5 0 0", "expected (1.5, 0, 0), got (1, 0, 0)"},
      {"expect position World/Cook 1.5 0 0 0.6", ""},
      {"expect field World/Pot ScriptProbe value 3", ""},
      {"expect field World/Pot ScriptProbe[1] value 4", ""},
      {"expect field World/Pot ScriptProbe value 4", "expected 4, got 3"},
      {"expect field World/Pot ScriptProbe mood \"Busy\"", ""},
      {"expect field World/Pot ScriptProbe points [[1, 2, 3.0001]]", ""},
      {"expect field World/Pot ScriptProbe points[0][2] 3", ""},
      {"expect field World/Pot ScriptProbe points[1] 3", "points has 1 entry"},
      {"expect field World/Pot ScriptProbe enabled true", ""},
      {"expect field World/Pot ScriptProbe vlaue 3", "no field 'vlaue' (did you mean 'value'?)"},
      {"expect field World/Pot ScriptProbe size 3", "no field 'size' (fields: component enabled mood points value)"},
      {"expect field World/Pot ScriptProbe value.x 3", "value has no field 'x'"},
      {"expect field World/Pot ScriptProbe[2] value 3", "'World/Pot' has no ScriptProbe[2] component"},
      {"expect field World/Pot Joystick value 3", "'World/Pot' has no Joystick component"},
      {"expect field World/Pot ScriptProbr value 3",
       "'World/Pot' has no ScriptProbr component (did you mean 'ScriptProbe'?)"},
      {"expect count World 9", ""},
      {"expect count World 8..10", ""},
      {"expect count World 10..12", "expected 10..12 children, got 9"},
      {"expect store money 30..30", ""},
      {"expect store money 31..40", "expected 31..40, got 30"},
      {"expect store PlayerX 5.5..6.5", ""},
      {"expect field World/Pot ScriptProbe value 2..3", ""},
      {"expect field World/Pot ScriptProbe value 4..9", "expected 4..9, got 3"},
      {"expect field World/Pot ScriptProbe mood 0..1", "expected 0..1, got \"Busy\""},
      {"expect count World/Door 2", "expected 2 children, got 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

TEST_F(ScriptApplyTest, StoreSetsAValueDuringPlay) {
  // Written without a decimal point, so it is stored as an int; the 6.5 below becomes a float.
  EXPECT_EQ(Apply("store money 100"), "");
  EXPECT_EQ(world.store->GetInt("money"), 100);
  EXPECT_EQ(Apply("store PlayerX 6.5"), "");
  EXPECT_FLOAT_EQ(world.store->GetFloat("PlayerX"), 6.5f);
  EXPECT_EQ(Apply("store PlayerX 7"), "");  // now an int: a key has one kind at a time
  // The float that was stored under this key is replaced, kind and all.
  EXPECT_EQ(world.store->GetInt("PlayerX"), 7);
}

TEST_F(ScriptApplyTest, EveryPathTakesASiblingIndex) {
  // Indexes start at 0, so "#2" is the third Box, the one at height 2.
  EXPECT_EQ(Apply("expect position World/Shelf/Box#2 0 2 0"), "");
  EXPECT_EQ(Apply("expect count World/Shelf/Box#1 0"), "");
  EXPECT_EQ(Apply("activate World/Shelf/Box#1 false"), "");
  // Asked by position among the children, to show that the switch reached the second Box and not
  // the first of that name.
  EXPECT_FALSE(world.scene.FindByPath("World/Shelf")->child(1)->activeSelf());
  EXPECT_EQ(Apply("expect field World/Shelf/Box#1 ScriptProbe value 3"),
            "'World/Shelf/Box#1' has no ScriptProbe component");  // named as the script has it
  // The index is past the end, so the message gives the range that exists. The child named "Jar#2"
  // is not among the three.
  EXPECT_EQ(Apply("click World/Shelf/Box#3"),
            "no object at 'World/Shelf/Box#3': 'World/Shelf' has 3 children named 'Box' (#0 to #2)");
}

TEST_F(ScriptApplyTest, PlacementIsExpectedInWorldAndLocalTerms) {
  // The arm turns a quarter to the left and doubles everything under it.
  struct Case {
    const char* line;
    const char* failure;
  };
  // A quarter turn about y takes the hand's local (1, 0, 0) to (0, 0, -1), and the arm's scale of
  // 2 makes that -2. The turns add up to 90 + 90 = 180 and the scales multiply to (1, 2, 2).
  // Angles are compared as rotations, so 450 equals 90. Bounds such as 1e39 do not fit in a float
  // and have to be kept as doubles to be compared and printed.
  const Case cases[] = {
      {"expect localposition World/Arm/Hand 1 0 0", ""},
      {"expect position World/Arm/Hand 0 0 -2", ""},
      {"expect position World/Arm/Hand 1 0 0", "expected (1, 0, 0), got (0, 0, -2)"},
      {"expect position World/Arm/Hand -0.5..0.5 0 -3..-1", ""},
      {"expect position World/Arm/Hand -1e39..1e39 0 -2", ""},  // bounds past the largest float
      {"expect position World/Arm/Hand 1e39 0 -2", "expected (1e39, 0, -2), got (0, 0, -2)"},
      {"expect localrotation World/Arm/Hand 0 90 0", ""},
      {"expect localrotation World/Arm/Hand 0 450 0", ""},  // the same way round
      {"expect rotation World/Arm/Hand 0 180 0", ""},
      {"expect rotation World/Arm/Hand 180 0 180", ""},     // the same rotation, other angles
      {"expect rotation World/Arm/Hand 0 179 0", "expected (0, 179, 0), got (0, 180, 0)"},
      {"expect rotation World/Arm/Hand 0 179 0 1.5", ""},
      {"expect localrotation World/Arm 0 80..100 0", ""},
      {"expect localrotation World/Arm -10..10 90 0", ""},  // an axis range wraps around the turn
      {"expect localrotation World/Arm 0 100..120 0", "expected (0, 100..120, 0), got (0, 90, 0)"},
      {"expect localscale World/Arm/Hand 0.5 1 1", ""},
      {"expect scale World/Arm/Hand 1 2 2", ""},
      {"expect scale World/Arm/Hand 0.5 1 1", "expected (0.5, 1, 1), got (1, 2, 2)"},
      {"expect localscale World/Arm/Nope 1 1 1", "no object at 'World/Arm/Nope': 'World/Arm' has no child 'Nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

TEST_F(ScriptApplyTest, AToleranceOfZeroMeansExactly) {
  GameObject* cook = world.scene.FindByPath("World/Cook");
  cook->SetLocalPosition({1.0f, 0, 0});
  // Neither 1.00001 nor -0.45 is exact in binary, so an exact match needs the script's number
  // rounded to a float the same way.
  world.scene.FindByPath("World/Door")->SetLocalPosition({0, 1.00001f, -0.45f});
  cook->SetLocalScale({1, 1, 1});
  struct Case {
    const char* line;
    const char* failure;
  };
  // The last number in these lines is the tolerance. Floats next to 1 are about 0.00000012 apart:
  // 1.00000001 rounds to 1 and matches, while 1.0000001 rounds to the next float and does not. A
  // failure prints the number as the script has it, so the tiny difference can be seen.
  const Case cases[] = {
      {"expect position World/Cook 1 0 0 0", ""},
      {"expect position World/Cook 1.0001 0 0 0", "expected (1.0001, 0, 0), got (1, 0, 0)"},
      {"expect position World/Cook 1 0 0.00001 0", "expected (1, 0, 0.00001), got (1, 0, 0)"},
      {"expect position World/Cook 1.00000001 0 0 0", ""},  // the same float
      {"expect localposition World/Cook 1.0000001 0 0 0", "expected (1.0000001, 0, 0), got (1, 0, 0)"},
      {"expect localposition World/Cook 0.9999 0 0 0", "expected (0.9999, 0, 0), got (1, 0, 0)"},
      {"expect localscale World/Cook 1 1 1 0", ""},
      {"expect localscale World/Cook 1 1 1.0001 0", "expected (1, 1, 1.0001), got (1, 1, 1)"},
      {"expect localrotation World/Cook 0 0 0 0", ""},
      {"expect localposition World/Door 0 1.00001 -0.45 0", ""},  // as the scene wrote them
      {"expect localposition World/Door 0 1 -0.45 0", "expected (0, 1, -0.45), got (0, 1.00001, -0.45)"},
      {"expect localrotation World/Cook 0 0.001 0 0", "expected (0, 0.001, 0), got (0, 0, 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

TEST_F(ScriptApplyTest, AnimatorParametersAreFoundByName) {
  Animator* a = world.scene.FindByPath("World/Model")->GetComponent<Animator>();
  a->SetBool("is_run", true);
  // Set to false and not left out: a parameter that is false exists, while one that was never set
  // is an unknown name.
  a->SetBool("is_carry", false);
  a->SetFloat("speed", 0.75f);
  a->SetInteger("step", 3);
  // Raised twice and consumed by nothing, so the trigger can be asked for as a count of 2 or as
  // true.
  a->SetTrigger("cheer");
  a->SetTrigger("cheer");
  struct Case {
    const char* line;
    const char* failure;
  };
  // The parameter's own kind decides what may be expected: a bool takes true or false, a float a
  // number, a trigger either. Floats have some slack, so 0.7505 matches 0.75. An unknown name gets
  // a suggestion if one is close, else the list of parameters.
  const Case cases[] = {
      {"expect animator World/Model is_run true", ""},
      {"expect animator World/Model is_carry false", ""},
      {"expect animator World/Model is_run false", "expected false, got true"},
      {"expect animator World/Model speed 0.75", ""},
      {"expect animator World/Model speed 0.7505", ""},
      {"expect animator World/Model speed 0.5..1", ""},
      {"expect animator World/Model speed 0.8", "expected 0.8, got 0.75"},
      {"expect animator World/Model step 3", ""},
      {"expect animator World/Model step 3.0005", "expected 3.0005, got 3"},  // ints are exact
      {"expect animator World/Model cheer 2", ""},                           // times raised
      {"expect animator World/Model cheer true", ""},                        // raised, not consumed
      {"expect animator World/Model cheer 1", "expected 1, got 2 (times the trigger was raised)"},
      {"expect animator World/Model is_rn true", "the animator has no parameter 'is_rn' (did you mean 'is_run'?)"},
      {"expect animator World/Model jump true",
       "the animator has no parameter 'jump' (parameters: is_carry is_run speed step cheer)"},
      {"expect animator World/Model speed true", "'speed' is a float, expected a number"},
      {"expect animator World/Model is_run 1", "'is_run' is a bool, expected true or false"},
      {"expect animator World/Pot is_run true", "'World/Pot' has no Animator component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

TEST_F(ScriptApplyTest, HapticsAreCountedByKindAndOverTheLastSeconds) {
  // The clock is set by hand before each request, because a request is noted with the time at
  // which it was made.
  world.time.time = 1;
  world.haptics.Pulse(HapticPulse::Light);
  world.time.time = 2;
  world.haptics.Pulse(HapticPulse::Light);
  world.haptics.Pulse(HapticPulse::Success);
  world.time.time = 2.5;
  world.haptics.Continuous(0.5f, 0.5f, 1);
  // The moment the expectations look back from.
  world.time.time = 3;
  struct Case {
    const char* line;
    const char* failure;
  };
  // Without "within" the whole run counts: two Light, one Success and one Continuous make 4. A
  // window includes its far edge: at 3 s, "within 1" reaches back to 2 and finds the pulse there,
  // and 0.999 misses it and leaves the one at 2.5.
  const Case cases[] = {
      {"expect haptics Light 2", ""},
      {"expect haptics Light 1..5", ""},
      {"expect haptics Light 3", "expected 3, got 2 (at 1, 2 s)"},
      {"expect haptics Success 1", ""},
      {"expect haptics Warning 0", ""},
      {"expect haptics Continuous 1", ""},
      {"expect haptics any 4", ""},
      {"expect haptics Light 1 within 1", ""},  // the one at 2 s, exactly a second ago
      {"expect haptics Light 2 within 1.5", "expected 2, got 1 in the last 1.5 s (at 2 s)"},
      {"expect haptics Light 0 within 0.5", ""},
      {"expect haptics any 2 within 0.999", "expected 2, got 1 in the last 0.999 s (at 2.5 s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

TEST_F(ScriptApplyTest, HapticsOfALongRunAreCountedInFull) {
  // 500 more than are kept, which makes 1500 in all, at times 0 to 1499.
  for (std::size_t i = 0; i < Haptics::kKept + 500; ++i) {
    world.time.time = static_cast<double>(i);
    world.haptics.Pulse(HapticPulse::Light);
  }
  // The totals are right although the oldest requests are gone, so they cannot come from counting
  // the kept ones.
  EXPECT_EQ(Apply("expect haptics Light 1500"), "");
  EXPECT_EQ(Apply("expect haptics any 1500"), "");
  // The window goes back to 1489.5, so it holds the ten requests from 1490 to 1499.
  EXPECT_EQ(Apply("expect haptics Light 10 within 9.5"), "");
  // This window covers the whole run, but a window can count just what is kept, the requests from
  // 500 on. The message says so, and lists the first ten times before it breaks off.
  EXPECT_EQ(Apply("expect haptics Light 2000 within 1600"),
            "expected 2000, got 1000 in the last 1600 s (only the last 1000 requests are kept) (at 500, 501, 502, "
            "503, 504, 505, 506, 507, 508, 509, ... s)");
}

TEST_F(ScriptApplyTest, MoneyIsTheBalanceInMemory) {
  // Set directly on the class, with no "money" key in the store, so the expectation can have read
  // only this balance.
  MoneyManager::_money = 45;
  EXPECT_EQ(Apply("expect money 45"), "");
  EXPECT_EQ(Apply("expect money 40..50"), "");
  EXPECT_EQ(Apply("expect money 30"), "expected 30, got 45");
  // The minus sign must get through the parser as part of the number as well.
  MoneyManager::_money = -12;
  EXPECT_EQ(Apply("expect money -12"), "") << "a balance can go below zero";
}

TEST_F(ScriptApplyTest, AnalyticsReportsAreCountedByKindAndMission) {
  // Replaces the world's analytics with one that keeps its reports in memory, before the first of
  // them is made.
  world.analytics = std::make_unique<MemoryAnalytics>();
  world.analytics->Setup();
  world.analytics->MissionStarted(1, {{"MainLevel", "1"}});
  world.analytics->MissionCompleted(1, {{"MainLevel", "1"}});
  world.analytics->MissionStarted(2, {{"MainLevel", "2"}});
  struct Case {
    const char* line;
    const char* failure;
  };
  // The four reports are one setup, two starts and one completion. A mission number leaves out
  // reports of other missions and the setup, which has none: mission 1 has two. The failure text
  // still lists every report, so a wrong filter can be told from a missing report.
  const Case cases[] = {
      {"expect analytics setup 1", ""},
      {"expect analytics mission_started 2", ""},
      {"expect analytics mission_started 1 mission 2", ""},
      {"expect analytics mission_completed 1 mission 1", ""},
      {"expect analytics mission_completed 0 mission 2", ""},
      {"expect analytics any 4", ""},
      {"expect analytics any 3..4 mission 1", "expected 3..4, got 2 (reports: setup, mission_started 1, "
                                              "mission_completed 1, mission_started 2)"},
      {"expect analytics mission_completed 1 mission 2",
       "expected 1, got 0 (reports: setup, mission_started 1, mission_completed 1, mission_started 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

}  // namespace
}  // namespace bistro
