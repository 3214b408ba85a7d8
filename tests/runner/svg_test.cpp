/*
 * Runs the command line inside the test process with --svg and inspects the file it leaves behind.
 * WellFormed first checks the markup and counts elements by name, and the tests then look for
 * exact fragments such as layer ids, titles and attributes. Other tests compare two runs with one
 * seed and check that a picture path clashing with another file of the run is refused before
 * anything is written. Input and output files live in the fixture's directory, and messages gather
 * in its err stream.
 */
#include "runner/svg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runner/run_files_fixture.h"
#include "runner/runner.h"

namespace bistro {
namespace {

// Just enough of XML to tell a well-formed document: a declaration, one root
// element, elements closed in order, attributes quoted, only the five named
// entities. Counts the elements by name.
bool WellFormed(const std::string& s, std::map<std::string, int>& counts, std::string& why) {
  // The byte that fail reports. It moves on only after a whole tag or text character, so an error
  // inside an attribute is reported at the start of its tag.
  size_t i = 0;
  // Fills why and returns false, so each check can leave the function in one return statement.
  auto fail = [&](const std::string& w) {
    why = w + " at byte " + std::to_string(i);
    return false;
  };
  // Gives the length of the entity that starts at the given byte, for example 5 for &amp;, or 0
  // when none of the five is there. Callers skip by that length.
  auto entity = [&](size_t at) {
    for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
      if (s.compare(at, std::char_traits<char>::length(e), e) == 0) return std::char_traits<char>::length(e);
    return size_t{0};
  };
  if (s.rfind("<?xml ", 0) != 0) return fail("no declaration");
  i = s.find("?>");
  if (i == std::string::npos) return fail("declaration not closed");
  i += 2;
  // Names of the elements still open, innermost last. A closing tag has to match the last one,
  // which is what catches crossed tags such as <a><b></a>.
  std::vector<std::string> open;
  int roots = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      // With nothing open the scan is before or after the root, where only white space may stand.
      if (open.empty() && !std::isspace(static_cast<unsigned char>(s[i]))) return fail("text outside the root");
      if (s[i] == '&') {
        const size_t n = entity(i);
        if (!n) return fail("unknown entity");
        i += n;
        continue;
      }
      if (s[i] == '>') return fail("stray '>'");
      ++i;
      continue;
    }
    // Reading one past the last character is defined for std::string and gives a null character,
    // so a text that ends in '<' falls through to the empty name check.
    const bool closing = s[i + 1] == '/';
    size_t j = i + (closing ? 2 : 1);
    const size_t nameStart = j;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-' || s[j] == ':')) ++j;
    const std::string name = s.substr(nameStart, j - nameStart);
    if (name.empty()) return fail("element without a name");
    if (closing) {
      if (open.empty() || open.back() != name) return fail("</" + name + "> closes nothing open");
      open.pop_back();
      if (s[j] != '>') return fail("closing tag not ended");
      i = j + 1;
      continue;
    }
    // Only an element opened while the stack is empty is a root. The second one fails here, so the
    // check at the end can only meet a count of zero or one.
    if (open.empty() && ++roots > 1) return fail("a second root");
    ++counts[name];
    // Attributes: name="value", with no '<' and only known entities inside.
    for (;;) {
      while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
      if (j >= s.size()) return fail("tag not ended");
      if (s[j] == '>' || (s[j] == '/' && s[j + 1] == '>')) break;
      const size_t a = j;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-' || s[j] == ':')) ++j;
      // At least one name character must come before the equals sign, and the quote must follow it
      // directly. The step of 2 then lands on the first character of the value.
      if (j == a || s[j] != '=' || s[j + 1] != '"') return fail("attribute of <" + name + "> not name=\"value\"");
      j += 2;
      while (j < s.size() && s[j] != '"') {
        if (s[j] == '<') return fail("'<' in an attribute");
        if (s[j] == '&') {
          const size_t n = entity(j);
          if (!n) return fail("unknown entity in an attribute");
          j += n;
        } else {
          ++j;
        }
      }
      // Steps over the closing quote. If the value never closed, this goes past the end of the
      // text and the length check at the top of the loop reports the tag as not ended.
      ++j;
    }
    // A self-closing element is complete here, so it is counted but not pushed; pushing it would
    // demand a closing tag that does not come.
    if (s[j] == '/') {
      i = j + 2;
    } else {
      open.push_back(name);
      i = j + 1;
    }
  }
  if (!open.empty()) return fail("<" + open.back() + "> never closed");
  if (roots != 1) return fail("no root");
  return true;
}

// A room with a floor, a wall, a zone, a spline path, a guest walking, the
// cook, a closed door obstacle and an open one, and a stack.
constexpr const char* kRoom = R"({"objects": [
 {"name": "Level", "components": [{"component": "NavSurface"}], "children": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"component": "BoxCollider", "size": [16, 1, 10]}, {"component": "NavWalkable"}]},
  {"name": "Wall", "position": [0, 1, 3], "components": [{"component": "BoxCollider", "size": [6, 2, 0.5]}]},
  {"name": "Door", "position": [-5, 1, -2], "components": [{"component": "NavObstacle", "size": [0.3, 2, 2]}]},
  {"name": "Stool", "position": [5, 1, -2],
   "components": [{"component": "NavObstacle", "enabled": false, "shape": "Cylinder", "radius": 0.4}]}
 ]},
 {"name": "Zone <A & B>", "position": [4, 0, 0],
  "components": [{"component": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}]},
 {"name": "Entry", "components": [{"component": "SplinePath", "points": [[-6, 0, -4], [0, 0, -4], [6, 0, 0]]}]},
 {"name": "Guest", "position": [-6, 0, 0],
  "components": [{"component": "NavMeshAgent", "destination": [6, 0, -3], "hasPath": true, "speed": 0.5}]},
 {"name": "Cook", "tag": "Player", "position": [2, 0, 2]},
 {"name": "Pile", "position": [-3, 0, 3], "components": [{"component": "StackManager"}]}
]})";

class SvgTest : public testing::RunFilesFixture {
 protected:
  SvgTest() : RunFilesFixture("bistro_svg_test_") {}

  // Calls the program's entry in process and returns its exit code. What it prints lands in out
  // and err, where the tests can read it.
  int Bistro(const std::vector<std::string>& args) { return CommandLine(args, out, err); }
};

// Resumes one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
int Occurrences(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST_F(SvgTest, RunDrawsTheWorldAsItEndsAsWellFormedSvg) {
  const std::string scene = File("room.json", kRoom), svg = (dir / "room.svg").string();
  // One second is short on purpose: at speed 0.5 the guest covers about half a unit of the more
  // than 12 to its destination, so it is still walking when the picture is drawn.
  ASSERT_EQ(Bistro({"run", scene, "--seconds", "1", "--svg", svg}), kExitOk) << err.str();
  const std::string text = Read(svg);
  std::map<std::string, int> counts;
  std::string why;
  ASSERT_TRUE(WellFormed(text, counts, why)) << why;
  EXPECT_EQ(counts["svg"], 1);
  EXPECT_NE(text.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  for (const char* layer : {"floors", "navmesh", "colliders", "obstacles", "zones", "paths", "agents", "player", "stacks"})
    EXPECT_EQ(Occurrences(text, std::string("<g id=\"") + layer + "\""), 1) << layer;
  // The walkable surface is drawn polygon by polygon.
  const size_t mesh = text.find("<g id=\"navmesh\""), meshEnd = text.find("</g>", mesh);
  // The slice ends at the first closing g after the navmesh layer opens, so polygons of later
  // layers do not count. More than two means that the surface is not a single outline.
  EXPECT_GT(Occurrences(text.substr(mesh, meshEnd - mesh), "<polygon "), 2);
  EXPECT_NE(text.find("<title>Level/Floor</title>"), std::string::npos);
  EXPECT_NE(text.find("<title>Level/Wall</title>"), std::string::npos);
  // The object's name holds '<', '&' and '>', which would break the markup if they were written
  // unescaped.
  EXPECT_NE(text.find("<title>Zone &lt;A &amp; B&gt;</title>"), std::string::npos);
  EXPECT_NE(text.find("<polyline points="), std::string::npos);  // the entry path
  // The guest is on its way, with a line to where it is going; the cook; the
  // stack's count; the open obstacle drawn hollow.
  EXPECT_EQ(Occurrences(text, "<line "), 1);
  EXPECT_NE(text.find("<title>Guest</title>"), std::string::npos);
  EXPECT_NE(text.find("<title>Cook</title>"), std::string::npos);
  // The count follows the title inside the same text element, and this pile holds nothing, so it
  // reads 0.
  EXPECT_NE(text.find("<title>Pile</title>0</text>"), std::string::npos);
  // Matching the dash attribute together with the title ties the hollow style to the stool, whose
  // obstacle is disabled, and not just to something in the picture.
  EXPECT_EQ(Occurrences(text, "stroke-dasharray=\"4 3\"><title>Level/Stool"), 1);
  EXPECT_EQ(Occurrences(text, "<title>Level/Door"), 1);
}

TEST_F(SvgTest, SameRunDrawsTheSamePicture) {
  const std::string scene = File("room.json", kRoom);
  const std::string a = (dir / "a.svg").string(), b = (dir / "b.svg").string();
  ASSERT_EQ(Bistro({"run", scene, "--seconds", "2", "--seed", "5", "--svg", a}), kExitOk) << err.str();
  ASSERT_EQ(Bistro({"run", scene, "--seconds", "2", "--seed", "5", "--svg", b}), kExitOk) << err.str();
  // Compares the whole text, so a change in element order or number formatting between the runs
  // fails as well.
  EXPECT_EQ(Read(a), Read(b));
  // The default game, with its stacks.
  ASSERT_EQ(Bistro({"run", "--seconds", "1", "--svg", a}), kExitOk) << err.str();
  std::map<std::string, int> counts;
  std::string why;
  EXPECT_TRUE(WellFormed(Read(a), counts, why)) << why;
  EXPECT_GT(counts["text"], 3);
}

TEST_F(SvgTest, PictureOverAnotherFileOfTheRunIsRefused) {
  const std::string scene = File("room.json", kRoom), script = File("run.script", "wait 1\n");
  const std::string save = File("save.db", "");
  // Only the path is needed: with the file gone, the loop below can tell that a refused run did
  // not create it.
  std::filesystem::remove(save);
  const std::string dump = (dir / "d.json").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--svg", scene}, "bistro: --svg '" + scene + "' is the same file as the scene; it would be overwritten"},
      {{"--svg", script, "--script", script},
       "bistro: --svg '" + script + "' is the same file as --script; it would be overwritten"},
      {{"--svg", save, "--save", save}, "bistro: --svg '" + save + "' is the same file as --save; it would be overwritten"},
      {{"--svg", dump, "--dump", dump}, "bistro: --dump and --svg name the same file '" + dump + "'"},
      {{"--svg", dir.string()}, "bistro: cannot write the picture to '" + dir.string() + "': it is a directory"},
      {{"--svg"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The stream keeps its text between runs, so it is emptied to let the exact comparison see
    // this case's message alone.
    err.str("");
    std::vector<std::string> args = {"run", scene};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Bistro(args), kExitBadInput);
    // The row with --svg and no path leaves the wording open and checks only the exit code.
    if (!c.error.empty()) {
      EXPECT_EQ(err.str(), c.error + "\n");
    }
    // Checked after each row because the rows share these files; damage done by one refused run
    // would otherwise mislead the next.
    EXPECT_EQ(Read(scene), kRoom);
    EXPECT_EQ(Read(script), "wait 1\n");
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_FALSE(std::filesystem::exists(dump));
  }
}

}  // namespace
}  // namespace bistro
