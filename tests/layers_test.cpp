// The layers of src/LAYERS.md hold: no file includes a layer above its own,
// and every folder of code is in a layer. The table is read from the doc, so
// the doc and the check cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bistro {
namespace {

namespace fs = std::filesystem;

// A layer's rank is its index in the vector that ParseLayers returns, so the order of the doc's
// rows is what decides which include is allowed. Folders are kept without backticks and must be
// written without a trailing slash, because LayerOf looks for the slash right after the folder's
// name.
struct Layer {
  std::string name;
  std::vector<std::string> folders;  // from the repository's root
};

// Code files by path from the repository's root.
using SourceTree = std::map<std::string, std::string>;

// The result is a view into the argument, so the text behind it must outlive it. The carriage
// return is stripped at the back only, where std::getline leaves it in a file with CRLF line ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits a row on its bars: "| a | b |" gives {"a", "b"}. A line without a bar at both ends gives
// no cells, while a row with blank cells still gives empty strings, so an empty result means "not
// a row".
std::vector<std::string> Cells(std::string_view row) {
  row = Trim(row);
  if (row.size() < 2 || row.front() != '|' || row.back() != '|') return {};
  row = row.substr(1, row.size() - 2);
  std::vector<std::string> cells;
  for (;;) {
    std::size_t bar = row.find('|');
    cells.emplace_back(Trim(row.substr(0, bar)));
    // The last cell has to return here: npos + 1 wraps to 0, so the remove_prefix below would
    // remove nothing and the loop would never end.
    if (bar == std::string_view::npos) return cells;
    row.remove_prefix(bar + 1);
  }
}

// The table whose header is "| layer | folders | ... |", bottom layer first.
// An empty result with `error` set when the doc has no such table.
std::vector<Layer> ParseLayers(const std::string& doc, std::string& error) {
  std::vector<Layer> layers;
  std::istringstream in(doc);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = Cells(line);
    if (!inTable) {
      // Columns after the second are free to change; only the first two header cells are compared,
      // and exactly.
      inTable = cells.size() >= 2 && cells[0] == "layer" && cells[1] == "folders";
      continue;
    }
    // The first line that is not a row ends the table, so later tables in the doc are not read.
    if (cells.empty()) break;
    // A row whose first cell is blank passes this test too and is skipped.
    if (cells[0].find_first_not_of("-: ") == std::string::npos) continue;  // the rule under the header
    Layer layer{cells[0], {}};
    // This view points into cells, which lives until the end of this pass of the loop; the names
    // are copied into the layer before then.
    std::string_view folders = cells.size() > 1 ? std::string_view(cells[1]) : std::string_view();
    while (!folders.empty()) {
      std::size_t comma = folders.find(',');
      std::string_view f = Trim(folders.substr(0, comma));
      while (!f.empty() && f.front() == '`') f.remove_prefix(1);
      while (!f.empty() && f.back() == '`') f.remove_suffix(1);
      // A doubled or trailing comma leaves an empty piece, which is dropped here.
      if (!f.empty()) layer.folders.emplace_back(f);
      folders = comma == std::string_view::npos ? std::string_view() : folders.substr(comma + 1);
    }
    // One layer without folders fails the whole parse, so a half-read table is never used for
    // checking.
    if (layer.folders.empty()) {
      error = "layer " + layer.name + " has no folders";
      return {};
    }
    layers.push_back(std::move(layer));
  }
  if (layers.empty()) error = "no table with the columns layer and folders";
  return layers;
}

// The name is a view into the Layer it was found in, so a Placed is valid only while that vector
// lives unchanged.
struct Placed {
  int rank = -1;  // index in the table
  std::string_view name;
};

// The layer of a path from the repository's root: the longest folder that holds it.
std::optional<Placed> LayerOf(const std::vector<Layer>& layers, const std::string& path) {
  std::optional<Placed> best;
  std::size_t bestLength = 0;
  // The slash test keeps src/play from claiming src/player/hand.cpp, and makes a file directly in
  // the folder count. The strict length test lets a nested folder win over its parent whatever
  // their order in the table; if two layers list the same folder, the lower one keeps it.
  for (std::size_t i = 0; i < layers.size(); ++i)
    for (const std::string& f : layers[i].folders)
      if (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/' &&
          f.size() > bestLength) {
        best = Placed{static_cast<int>(i), layers[i].name};
        bestLength = f.size();
      }
  return best;
}

struct Include {
  int line = 0;
  std::string target;
};

// Every #include "..." and #include <...> of a file, with its line number.
std::vector<Include> IncludesOf(const std::string& text) {
  std::vector<Include> out;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string_view l = Trim(raw);
    // The scan goes line by line, and the line must begin with # after trimming, so an include
    // behind // is passed over. Blanks on either side of the # are allowed.
    if (l.empty() || l.front() != '#') continue;
    l = Trim(l.substr(1));
    if (l.substr(0, 7) != "include") continue;
    l = Trim(l.substr(7));
    // Drops includes that name a macro, and directives such as include_next, whose remainder
    // starts with an underscore.
    if (l.empty() || (l.front() != '"' && l.front() != '<')) continue;
    char close = l.front() == '"' ? '"' : '>';
    // The search starts at 1 because for quotes the opening and closing characters are the same.
    std::size_t end = l.find(close, 1);
    if (end == std::string_view::npos) continue;
    out.push_back({number, std::string(l.substr(1, end - 1))});
  }
  return out;
}

// Works on the text of the path alone, so planted trees need no files on disk. For example,
// src/player/../versus/pvp_manager.h becomes src/versus/pvp_manager.h, the form in which
// SourceTree keys and the doc's folders are written.
std::string Normal(const fs::path& p) { return p.lexically_normal().generic_string(); }

// Where an include lands, as the build finds it: beside the including file,
// then under src/, then under tests/. None for what is not in the tree (the
// standard library, packages, generated files), unless its first folder is
// one of src/'s.
std::optional<std::string> Resolve(const SourceTree& tree, const std::string& from, const std::string& target,
                                   const std::vector<Layer>& layers) {
  // The first candidate found in the tree wins, so a file beside the includer hides one of the
  // same path under src/. Angle brackets and quotes are treated alike.
  for (const fs::path& candidate :
       {fs::path(from).parent_path() / target, fs::path("src") / target, fs::path("tests") / target})
    if (std::string p = Normal(candidate); tree.count(p)) return p;
  std::string underSrc = Normal(fs::path("src") / target);
  // An absent kitchen/not_there.h still counts as src/kitchen/not_there.h and is held to the
  // kitchen layer. The slash is required so that a bare name such as vector could not be claimed
  // by a layer that listed src itself.
  if (auto l = LayerOf(layers, underSrc); l && target.find('/') != std::string::npos) return underSrc;
  return std::nullopt;
}

// One line per include against the layers and per file in no layer.
std::vector<std::string> Violations(const SourceTree& tree, const std::vector<Layer>& layers) {
  std::vector<std::string> out;
  // The map iterates in path order, so the lines come out in a fixed order that the tests can
  // compare as a whole.
  for (const auto& [path, text] : tree) {
    std::optional<Placed> own = LayerOf(layers, path);
    if (!own) {
      out.push_back(path + ": in no layer of src/LAYERS.md");
      // Without a rank of its own the file's includes cannot be judged, so it gives this one line
      // only.
      continue;
    }
    for (const Include& inc : IncludesOf(text)) {
      std::optional<std::string> landed = Resolve(tree, path, inc.target, layers);
      if (!landed) continue;
      std::optional<Placed> theirs = LayerOf(layers, *landed);
      // Includes within one layer are allowed, as ranks are equal. A target in no layer is passed
      // over because it gets its own line when the loop reaches it.
      if (!theirs || theirs->rank <= own->rank) continue;
      out.push_back(path + ":" + std::to_string(inc.line) + ": " + std::string(own->name) + " may not include " +
                    inc.target + " (" + std::string(theirs->name) + " is above " + std::string(own->name) + ")");
    }
  }
  return out;
}

bool IsCode(const fs::path& p) {
  static const std::vector<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".inc", ".ipp"};
  return std::find(kExtensions.begin(), kExtensions.end(), p.extension().string()) != kExtensions.end();
}

// A file that cannot be opened reads as an empty string, so a missing doc surfaces as ParseLayers'
// "no table" error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kRoot = BISTRO_SOURCE_DIR;

SourceTree ReadTree() {
  SourceTree tree;
  for (const char* top : {"src", "app", "tests", "bench"}) {
    // recursive_directory_iterator throws on a missing folder, so an absent top folder is skipped
    // first.
    if (!fs::exists(kRoot / top)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top))
      if (e.is_regular_file() && IsCode(e.path()))
        tree[Normal(fs::relative(e.path(), kRoot))] = ReadFile(e.path());
  }
  return tree;
}

// Uses EXPECT since gtest's ASSERT macros need a function returning void. After a failure callers
// receive an empty vector.
std::vector<Layer> TheLayers() {
  std::string error;
  std::vector<Layer> layers = ParseLayers(ReadFile(kRoot / "src/LAYERS.md"), error);
  EXPECT_EQ(error, "");
  return layers;
}

TEST(Layers, EveryIncludeOfTheTreeKeepsToTheLayers) {
  std::vector<Layer> layers = TheLayers();
  ASSERT_FALSE(layers.empty());
  SourceTree tree = ReadTree();
  // An empty tree has no violations, so a wrong root would pass without this floor.
  ASSERT_GT(tree.size(), 100u) << "the sources were not found under " << kRoot;
  std::vector<std::string> found = Violations(tree, layers);
  std::string all;
  for (const std::string& v : found) all += v + "\n";
  EXPECT_TRUE(found.empty()) << all;
}

// Pins the order of the rows, since swapping two of them would silently change which includes are
// allowed. A layer added, renamed or moved in the doc must be changed here too.
TEST(Layers, TheDocListsTheLayersBottomFirst) {
  std::vector<std::string> names;
  for (const Layer& l : TheLayers()) names.push_back(l.name);
  const std::vector<std::string> expected = {"platform", "shared",      "frame",  "scenery", "stacks",
                                             "player",   "dining",      "kitchen", "economy", "staff",
                                             "progression", "events",   "versus", "runner",  "window", "checks"};
  EXPECT_EQ(names, expected);
}

// Planted includes against the real table: each case is a small tree and the
// lines it must give (none for a tree that keeps to the layers).
TEST(Layers, PlantedIncludesAreCaught) {
  struct Case {
    const char* what;
    SourceTree tree;
    std::vector<std::string> expected;
  };
  const std::string playerHeader = "#pragma once\n";
  // Expected lines are listed in path order, as Violations gives them, and name layers as the real
  // doc does.
  const std::vector<Case> cases = {
      {"a stack reaching the player",
       {{"src/stacks/crate.cpp", "#include \"stacks/crate.h\"\n\n#include \"player/player_controller.h\"\n"},
        {"src/stacks/crate.h", "#pragma once\n"},
        {"src/player/player_controller.h", playerHeader}},
       {"src/stacks/crate.cpp:3: stacks may not include player/player_controller.h (player is above stacks)"}},
      {"the player reaching stacks",
       {{"src/player/carry.h", "#include \"stacks/typed_stack.h\"\n"}, {"src/stacks/typed_stack.h", ""}},
       {}},
      {"the platform reaching the game's shared types",
       {{"src/platform/core/scene.h", "  #  include <shared/tags.h>\n"}, {"src/shared/tags.h", ""}},
       {"src/platform/core/scene.h:1: platform may not include shared/tags.h (shared is above platform)"}},
      {"a shared type reaching the frame",
       {{"src/shared/keys.cpp", "#include \"frame/pool.h\"\n"}, {"src/frame/pool.h", ""}},
       {"src/shared/keys.cpp:1: shared may not include frame/pool.h (frame is above shared)"}},
      {"a relative path up and across",
       {{"src/player/hand.cpp", "#include \"../versus/pvp_manager.h\"\n"}, {"src/versus/pvp_manager.h", ""}},
       {"src/player/hand.cpp:1: player may not include ../versus/pvp_manager.h (versus is above player)"}},
      {"a file beside its includer, a recipe station and its framework",
       {{"src/kitchen/recipes/taco_cook.cpp", "#include \"taco_cook.h\"\n#include \"kitchen/cook.h\"\n"},
        {"src/kitchen/recipes/taco_cook.h", ""},
        {"src/kitchen/cook.h", ""}},
       {}},
      {"a missing header of a higher layer",
       {{"src/frame/pool.cpp", "#include \"kitchen/not_there.h\"\n"}},
       {"src/frame/pool.cpp:1: frame may not include kitchen/not_there.h (kitchen is above frame)"}},
      {"the standard library, packages and generated files",
       {{"src/runner/embedded_scene.cpp", "#include <vector>\n#include <nlohmann/json.hpp>\n#include \"embedded_scene.inc\"\n"}},
       {}},
      {"tests, benchmarks and the command reach anything",
       {{"tests/stacks/crate_test.cpp", "#include \"versus/pvp_manager.h\"\n#include \"stacks/stack_fixture.h\"\n"},
        {"tests/stacks/stack_fixture.h", "#include \"runner/runner.h\"\n"},
        {"bench/kitchen_bench.cpp", "#include \"alloc_counter.h\"\n#include \"kitchen/cook.h\"\n"},
        {"app/main.cpp", "#include \"runner/runner.h\"\n"},
        {"src/runner/runner.cpp", "#include \"versus/pvp_manager.h\"\n"}},
       {}},
      {"the runner is above the game",
       {{"src/versus/pvp.cpp", "#include \"runner/runner.h\"\n"}, {"src/runner/runner.h", ""}},
       {"src/versus/pvp.cpp:1: versus may not include runner/runner.h (runner is above versus)"}},
      {"a commented-out include is no include",
       {{"src/stacks/crate.cpp", "// #include \"player/player_controller.h\"\n"}},
       {}},
      {"a folder in no layer",
       {{"src/nav/agent.h", "#pragma once\n"}, {"tools/gen.cpp", ""}},
       {"src/nav/agent.h: in no layer of src/LAYERS.md", "tools/gen.cpp: in no layer of src/LAYERS.md"}},
  };
  std::vector<Layer> layers = TheLayers();
  for (const Case& c : cases) EXPECT_EQ(Violations(c.tree, layers), c.expected) << c.what;
}

// In the second doc the platform row splits into "platform" and an empty cell, which leaves the
// layer without folders.
TEST(Layers, ADocWithoutTheTableIsAnError) {
  struct Case {
    const char* doc;
    const char* error;
  };
  const Case cases[] = {
      {"# Layers\n\nplatform, then the rest.\n", "no table with the columns layer and folders"},
      {"| layer | folders |\n|---|---|\n| platform | |\n", "layer platform has no folders"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(ParseLayers(c.doc, error).empty()) << c.doc;
    EXPECT_EQ(error, c.error) << c.doc;
  }
}

}  // namespace
}  // namespace bistro
