#include "runner/script.h"

#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/ui/joystick.h"
#include "platform/data/scene_file.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

Script Parse(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "t.script", s, error)) << error;
  return s;
}

std::string ParseError(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_FALSE(ParseScript(text, "t.script", s, error));
  return error;
}

TEST(ScriptParseTest, TimesComeFromAtAndWaitInFrames) {
  Script s = Parse(
      "# a comment\n"
      "joystick 1 0\n"
      "\n"
      "wait 1.5\n"
      "release   # back to rest\n"
      "at 2 pause\n"
      "resume\n"
      "at 2.01 quit\n");
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].frame, 0);
  EXPECT_EQ(s.commands[0].line, 2);
  EXPECT_EQ(s.commands[1].frame, 90);
  EXPECT_EQ(s.commands[1].op, ScriptOp::Release);
  EXPECT_EQ(s.commands[2].frame, 120);
  EXPECT_EQ(s.commands[3].frame, 120);  // `at` moved the cursor
  EXPECT_EQ(s.commands[4].frame, 121);  // the first frame boundary at or after 2.01 s
  EXPECT_EQ(s.endFrame, 121);
}

TEST(ScriptParseTest, ATrailingWaitMakesTheScriptLonger) {
  EXPECT_EQ(Parse("at 1 joystick 0 1\nwait 4\n").endFrame, 300);
  EXPECT_EQ(Parse("at 0.1 release\n").commands[0].frame, 6);
  EXPECT_EQ(Parse("").endFrame, 0);
}

TEST(ScriptParseTest, LineEndingsAndAByteOrderMarkFromOtherEditorsAreFine) {
  Script s = Parse("\xEF\xBB\xBFjoystick 1 0\r\nwait 1\r\nrelease\r\n");
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].frame, 60);
}

TEST(ScriptParseTest, EveryCommandKeepsWhatItNeeds) {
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
  EXPECT_EQ(c[0].vector, (Vec3{-0.5f, 1, 0}));
  EXPECT_EQ(c[1].vector, (Vec3{1, 2.5f, -3}));
  EXPECT_EQ(c[2].path, "Canvas/Buy Button");
  EXPECT_EQ(c[2].label, "click Canvas/Buy Button");
  EXPECT_EQ(c[3].label, "expect store money");
  EXPECT_TRUE(c[3].value.is_number_integer());
  EXPECT_TRUE(c[4].value.is_number_float());
  EXPECT_EQ(c[5].path, "Customer Count: 3");
  EXPECT_EQ(c[5].label, "expect log \"Customer Count: 3\"");
  EXPECT_EQ(c[6].op, ScriptOp::ExpectNoLog);
  EXPECT_EQ(c[7].op, ScriptOp::ExpectActive);
  EXPECT_FALSE(c[7].flag);
  EXPECT_EQ(c[8].op, ScriptOp::ExpectVisible);
  EXPECT_TRUE(c[8].flag);
  EXPECT_FLOAT_EQ(c[9].tolerance, 0.01f);
  EXPECT_FLOAT_EQ(c[10].tolerance, 0.5f);
  EXPECT_EQ(c[11].field, "portion.count");
  EXPECT_EQ(c[11].value, 3);
  EXPECT_EQ(c[12].component, "SceneProbe[1]");
  EXPECT_EQ(c[12].value, nlohmann::json::parse(R"([1, 2, "a b"])"));
  EXPECT_EQ(c[13].count, 4);
}

TEST(ScriptParseTest, BadLinesAreNamedByFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"jump 1", "t.script:1: unknown command 'jump' (at, wait, joystick, release, teleport, click, activate, pause, "
                 "resume, quit or expect)"},
      {"\n\njoystick 1", "t.script:3: missing V"},
      {"joystick 1 x", "t.script:1: expected a number for V, got 'x'"},
      {"joystick 1 nan", "t.script:1: expected a number for V, got 'nan'"},
      {"release now", "t.script:1: unexpected 'now' at the end of the line"},
      {"teleport 1 2", "t.script:1: missing Z"},
      {"click", "t.script:1: missing PATH"},
      {"activate A/B maybe", "t.script:1: expected true or false for the state to set, got 'maybe'"},
      {"click \"A/B", "t.script:1: a double quote is not closed"},
      {"wait", "t.script:1: missing the seconds to wait"},
      {"wait -1", "t.script:1: cannot wait a negative time"},
      {"wait 2000000", "t.script:1: the script runs past 1000000 s"},
      {"at", "t.script:1: missing the time in seconds"},
      {"at 3", "t.script:1: missing the command to run at 3"},
      {"at -1 pause", "t.script:1: times cannot be negative"},
      {"at 1 wait 2", "t.script:1: 'at' takes a command, not 'wait'"},
      {"at 5 pause\nat 2 resume", "t.script:2: time 2 is before the script's time 5; lines run in order"},
      {"at 1 quit\nat 2 expect count A 1", "t.script:2: nothing runs after the quit at line 1"},
      {"expect", "t.script:1: missing what to expect (store, log, nolog, active, visible, position, field or count)"},
      {"expect money 3", "t.script:1: unknown expectation 'money' (store, log, nolog, active, visible, position, "
                         "field or count)"},
      {"expect store money", "t.script:1: missing VALUE"},
      {"expect store money lots", "t.script:1: expected a number for VALUE, got 'lots'"},
      {"expect log Customer Count", "t.script:1: put the TEXT in double quotes when it has spaces"},
      {"expect log \"\"", "t.script:1: the TEXT to look for is empty"},
      {"expect active A yes", "t.script:1: expected true or false for the expected state, got 'yes'"},
      {"expect position A 1 2 3 -1", "t.script:1: the tolerance cannot be negative"},
      {"expect field A Probe x", "t.script:1: missing VALUE (a JSON value: 3, 2.5, true, \"text\", [1, 2])"},
      {"expect field A Probe x.[1] 3", "t.script:1: 'x.[1]' is not a field path like name, list[2] or record.name"},
      {"expect field A Probe x[] 3", "t.script:1: 'x[]' is not a field path like name, list[2] or record.name"},
      {"expect field A Probe x abc", "t.script:1: VALUE 'abc' is not a JSON value (text goes in double quotes)"},
      {"expect count A -1", "t.script:1: expected a child count for N, got '-1'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseError(c.text), c.error);
  }
}

TEST(ScriptParseTest, CommandsAfterQuitAtTheSameMomentStillRun) {
  Script s = Parse("at 1 quit\nexpect store money 30\n");
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].frame, 60);
  EXPECT_EQ(s.endFrame, 60);
}

TEST(ScriptParseTest, UnreadableFilesAreNamed) {
  Script s;
  std::string error;
  EXPECT_FALSE(LoadScript("/nonexistent/x.script", s, error));
  EXPECT_EQ(error, "/nonexistent/x.script: cannot be read: No such file or directory");
}

class ScriptProbe : public Component {
  BISTRO_COMPONENT(ScriptProbe)

 public:
  enum class Mood { Calm, Busy };
  int value = 0;
  Mood mood = Mood::Busy;
  std::vector<Vec3> points;
  void Describe(FieldVisitor& v) override;
};

}  // namespace

template <>
struct EnumTraits<ScriptProbe::Mood> {
  static constexpr std::string_view name = "Mood";
  static constexpr EnumEntry entries[] = {{"Calm", 0}, {"Busy", 1}};
};

namespace {

void ScriptProbe::Describe(FieldVisitor& v) {
  Field(v, "value", value);
  Field(v, "mood", mood);
  Field(v, "points", points);
}
BISTRO_REGISTER_COMPONENT(ScriptProbe);

class ScriptApplyTest : public ::testing::Test {
 protected:
  World world;

  void SetUp() override {
    SceneError error;
    ASSERT_TRUE(LoadScene(world, R"({"objects": [
      {"name": "World", "children": [
        {"name": "Stick", "components": [{"component": "Joystick"}]},
        {"name": "Cook", "tag": "Player", "position": [1, 0, 0]},
        {"name": "Door", "active": false, "children": [{"name": "Knob"}]},
        {"name": "Pot", "components": [{"component": "ScriptProbe", "value": 3, "points": [[1, 2, 3]]},
                                       {"component": "ScriptProbe", "value": 4}]},
        {"name": "Buy", "components": [{"component": "Button"}]},
        {"name": "Locked", "components": [{"component": "Button", "interactable": false}]}
      ]}]})",
                          "t.json", error))
        << error.ToString();
    world.Boot();
  }

  // "" when the command holds, else why not.
  std::string Apply(const std::string& line) {
    Script s;
    std::string error;
    if (!ParseScript(line, "t.script", s, error)) return "parse: " + error;
    std::string failure;
    if (!ApplyCommand(s.commands.at(0), world, failure)) return failure;
    return "";
  }
};

TEST_F(ScriptApplyTest, InputCommandsReachTheJoystickPlayerAndButtons) {
  Joystick* stick = world.scene.FindByPath("World/Stick")->GetComponent<Joystick>();
  EXPECT_EQ(Apply("joystick 0.5 -0.5"), "");
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f);
  EXPECT_EQ(Apply("release"), "");
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0);

  EXPECT_EQ(Apply("teleport 4 0 -2"), "");
  EXPECT_EQ(world.scene.FindByPath("World/Cook")->position(), (Vec3{4, 0, -2}));

  Button* buy = world.scene.FindByPath("World/Buy")->GetComponent<Button>();
  EXPECT_EQ(Apply("click World/Buy"), "");
  EXPECT_EQ(buy->clickCount(), 1);
  EXPECT_EQ(Apply("click World/Locked"), "the button is not interactable");
  EXPECT_EQ(Apply("click World/Pot"), "'World/Pot' has no Button component");
  EXPECT_EQ(Apply("click World/Nope"), "no object at 'World/Nope'");
  world.scene.FindByPath("World/Buy")->SetActive(false);
  EXPECT_EQ(Apply("click World/Buy"), "the button's object is inactive");
  EXPECT_EQ(Apply("activate World/Buy true"), "");
  EXPECT_EQ(Apply("click World/Buy"), "");
  EXPECT_EQ(Apply("activate World/Buy false"), "");
  EXPECT_FALSE(world.scene.FindByPath("World/Buy")->activeSelf());
  EXPECT_EQ(Apply("activate World/Nope true"), "no object at 'World/Nope'");

  world.scene.FindByPath("World/Stick")->SetActive(false);
  EXPECT_EQ(Apply("joystick 1 0"), "no active Joystick in the scene");
  world.scene.FindByPath("World/Cook")->SetActive(false);
  EXPECT_EQ(Apply("teleport 0 0 0"), "no active object is tagged \"Player\"");
}

TEST_F(ScriptApplyTest, PauseResumeAndQuitDriveTheApplication) {
  EXPECT_EQ(Apply("pause"), "");
  EXPECT_TRUE(world.paused());
  EXPECT_EQ(Apply("resume"), "");
  EXPECT_FALSE(world.paused());
  EXPECT_EQ(Apply("quit"), "");
  EXPECT_TRUE(world.quitting());
}

TEST_F(ScriptApplyTest, ExpectationsSayWhatWasExpectedAndWhatWasThere) {
  world.store->SetInt("money", 30);
  world.store->SetFloat("PlayerX", 6.0f);
  world.log.Info("Customer Count: 3");
  struct Case {
    const char* line;
    const char* failure;
  };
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
      {"expect active World/Gone true", "no object at 'World/Gone'"},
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
      {"expect field World/Pot ScriptProbe vlaue 3", "no field 'vlaue' (fields: component enabled mood points value)"},
      {"expect field World/Pot ScriptProbe value.x 3", "value has no field 'x'"},
      {"expect field World/Pot ScriptProbe[2] value 3", "'World/Pot' has no ScriptProbe[2] component"},
      {"expect field World/Pot Joystick value 3", "'World/Pot' has no Joystick component"},
      {"expect count World 6", ""},
      {"expect count World/Door 2", "expected 2 children, got 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Apply(c.line), c.failure);
  }
}

}  // namespace
}  // namespace bistro
