/*
 * Checks how a JSON text becomes a tree of objects with components, and how a bad text is turned
 * down with one line of explanation. The fixture's Load and Fail both call LoadScene on the test's
 * world; Load expects success, while Fail returns the error as text for comparison. A probe
 * component supplies the fields, references and nested record that the scenes set, and counts its
 * Awake calls so tests can see when scene code runs. Further tests cover templates, limits on size
 * and depth, checking without building, reading from disk, and turning objects into paths.
 */
#include "platform/data/scene_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/core/component_registry.h"
#include "platform/ui/joystick.h"
#include "platform/core/world.h"
#include "platform/data/scene_templates.h"

namespace bistro {

enum class Dish { Soup = 0, Taco = 1 };

template <>
struct EnumTraits<Dish> {
  static constexpr std::string_view name = "Dish";
  static constexpr EnumEntry entries[] = {{"Soup", 0}, {"Taco", 1}};
};

namespace {

// A record inside the probe. Its count defaults to 1, so a value that came from a template can be
// told from an untouched one.
struct Portion {
  Dish dish = Dish::Soup;
  int count = 1;
  void Describe(FieldVisitor& v) {
    Field(v, "dish", dish);
    Field(v, "count", count);
  }
};

class SceneProbe : public Component {
  BISTRO_COMPONENT(SceneProbe)

 public:
  // Shared by all probes in the program, so a test's count is right only because SetUp sets it
  // back to zero.
  static inline int awakeCalls = 0;
  int value = 0;
  Dish dish = Dish::Soup;
  ObjRef target;
  Ref<SceneProbe> peer;
  std::vector<int> list;
  Portion portion;

  void Awake() override { ++awakeCalls; }
  void Describe(FieldVisitor& v) override {
    Field(v, "value", value);
    Field(v, "dish", dish);
    Field(v, "target", target);
    Field(v, "peer", peer);
    Field(v, "list", list);
    Field(v, "portion", portion);
  }
};
BISTRO_REGISTER_COMPONENT(SceneProbe);

// Game rules plug in like this; this one only speaks up for its own bait.
[[maybe_unused]] const bool kBaitRule = RegisterSceneValidator([](const World& w, std::vector<SceneError>& errors) {
  // The rule is registered before the tests start and then applies to scenes in general, so it
  // must keep quiet unless a root has the bait's name. It leaves the file name empty and the line
  // at 0; the expected message still starts with "test.json", so the loader fills in the file.
  for (GameObject* root : w.scene.roots())
    if (root->name() == "ValidatorBait") errors.push_back({"", 0, root->Path(), "SceneProbe.value", "bait taken"});
});

class SceneFileTest : public ::testing::Test {
 protected:
  World world;

  void SetUp() override { SceneProbe::awakeCalls = 0; }

  // The ASSERT ends only this function, not the test that called it. A test whose scene fails to
  // load is marked as failed but runs on.
  void Load(const std::string& text) {
    SceneError error;
    ASSERT_TRUE(LoadScene(world, text, "test.json", error)) << error.ToString();
  }
  // Returns the text of the error, in the form file, object path, field, message. If the load
  // succeeds against expectation, the test fails here and the returned text comes from an error
  // that was not filled in.
  std::string Fail(const std::string& text) {
    SceneError error;
    EXPECT_FALSE(LoadScene(world, text, "test.json", error));
    return error.ToString();
  }
  GameObject* At(const char* path) { return world.scene.FindByPath(path); }
  // Gives null both when the path leads nowhere and when the object has no probe.
  SceneProbe* ProbeAt(const char* path) {
    GameObject* o = At(path);
    return o ? o->GetComponent<SceneProbe>() : nullptr;
  }
};

TEST_F(SceneFileTest, BuildsObjectsWithPlacementStateAndComponents) {
  Load(R"({"objects": [
    {"name": "World", "tag": "Level", "position": [1, 2, 3], "scale": [2, 2, 2], "children": [
      {"name": "Stove", "active": false, "rotation": [0, 90, 0], "position": [1, 0, 0],
       "components": [{"component": "SceneProbe", "value": 4, "dish": "Taco", "list": [1, 2],
                       "portion": {"count": 3}},
                      {"component": "Joystick", "enabled": false, "handleRange": 50}]},
      {"name": "Sink"}
    ]},
    {"name": "Camera"}
  ]})");
  ASSERT_EQ(world.scene.roots().size(), 2u);
  GameObject* w = At("World");
  EXPECT_EQ(w->tag(), "Level");
  EXPECT_EQ(w->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(w->localScale(), (Vec3{2, 2, 2}));
  ASSERT_EQ(w->childCount(), 2);
  EXPECT_EQ(w->child(0)->name(), "Stove");
  EXPECT_EQ(w->child(1)->name(), "Sink");
  // Camera was written without a tag, so it shows the default.
  EXPECT_EQ(At("Camera")->tag(), "Untagged");

  GameObject* stove = At("World/Stove");
  EXPECT_FALSE(stove->activeSelf());
  // The world position combines the parent's placement with the local one: World stands at (1, 2,
  // 3) with scale 2, and Stove's local (1, 0, 0) is doubled to (2, 0, 0), giving (3, 2, 3).
  EXPECT_TRUE(Near(stove->position(), Vec3{3, 2, 3}));
  EXPECT_NEAR(stove->localEulerAngles().y, 90, 1e-3);
  SceneProbe* p = stove->GetComponent<SceneProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->value, 4);
  EXPECT_EQ(p->dish, Dish::Taco);
  EXPECT_EQ(p->list, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->portion.count, 3);
  Joystick* j = stove->GetComponent<Joystick>();
  ASSERT_NE(j, nullptr);
  // "enabled" is a key of the component entry beside its described fields, so it works for
  // Joystick as well as for the probe.
  EXPECT_FALSE(j->enabled());
  EXPECT_EQ(j->handleRange, 50);
}

TEST_F(SceneFileTest, NothingRunsUntilBoot) {
  Load(R"({"objects": [{"name": "A", "components": [{"component": "SceneProbe"}]}]})");
  // Loading leaves the scene in its loading state, so the caller can still look at or change it
  // before Awake runs. Boot is what ends that state.
  EXPECT_TRUE(world.scene.loading());
  EXPECT_EQ(SceneProbe::awakeCalls, 0);
  world.Boot();
  EXPECT_EQ(SceneProbe::awakeCalls, 1);
}

TEST_F(SceneFileTest, ReferencesResolveByAbsoluteAndRelativePath) {
  // A path beginning with "." or ".." starts at the object that holds the component, and others
  // start at the roots. From Kitchen/Pot, "../Stove" goes up to Kitchen and down to Stove. "./"
  // and "." both mean the object itself, and a component reference is written as the path of the
  // object that carries it.
  Load(R"({"objects": [
    {"name": "Kitchen", "children": [
      {"name": "Pot", "components": [{"component": "SceneProbe", "target": "../Stove", "peer": "Kitchen/Stove"}],
       "children": [{"name": "Lid"}]},
      {"name": "Stove", "components": [{"component": "SceneProbe", "target": "./", "peer": null}]},
      {"name": "Shelf", "components": [{"component": "SceneProbe", "target": "./../Pot/Lid", "peer": "."}]}
    ]}
  ]})");
  SceneProbe* pot = ProbeAt("Kitchen/Pot");
  SceneProbe* stove = ProbeAt("Kitchen/Stove");
  SceneProbe* shelf = ProbeAt("Kitchen/Shelf");
  EXPECT_EQ(pot->target.get(), At("Kitchen/Stove"));
  EXPECT_EQ(pot->peer.get(), stove);
  EXPECT_EQ(stove->target.get(), At("Kitchen/Stove"));
  EXPECT_FALSE(stove->peer);
  EXPECT_EQ(shelf->target.get(), At("Kitchen/Pot/Lid"));
  // "." names the Shelf object, and the component looked up on it is the very probe that holds the
  // reference.
  EXPECT_EQ(shelf->peer.get(), shelf);
}

TEST_F(SceneFileTest, ReferencesAmongNamesakesFindWhatTheSceneWouldFind) {
  // A path tries every root of its first name, but inside one only the
  // first child of each name.
  Load(R"({"objects": [
    {"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
    {"name": "A", "children": [{"name": "D", "children": [{"name": "E"}]}]},
    {"name": "P", "components": [{"component": "SceneProbe", "target": "A/D/E"}]},
    {"name": "Q", "components": [{"component": "SceneProbe", "target": "A/B"}]}
  ]})");
  // The first root A has no child D, so the search goes on to the second root A and finds D/E
  // there.
  EXPECT_EQ(ProbeAt("P")->target.get(), world.scene.roots()[1]->child(0)->child(0));
  // The first root A already has a B, and of its two namesakes the earlier one is taken.
  EXPECT_EQ(ProbeAt("Q")->target.get(), world.scene.roots()[0]->child(0));
  // Here the first B has no child C. The second one does, but it is not tried, so the path leads
  // nowhere.
  EXPECT_EQ(Fail(R"({"objects": [
    {"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
    {"name": "P", "components": [{"component": "SceneProbe", "target": "A/B/C"}]}
  ]})"), "test.json: P: SceneProbe.target: no object at 'A/B/C'");
}

TEST_F(SceneFileTest, ReferencesMayPointForwardToObjectsWrittenLater) {
  // Last does not exist yet when First is read, so references can be resolved only once the
  // objects of the file have been created. Resolving them while building would refuse this scene.
  Load(R"({"objects": [
    {"name": "First", "components": [{"component": "SceneProbe", "peer": "Last"}]},
    {"name": "Last", "components": [{"component": "SceneProbe", "value": 9}]}
  ]})");
  EXPECT_EQ(ProbeAt("First")->peer->value, 9);
}

// Station has two probes and two children, and BigStation builds on it. The four uses differ on
// purpose: S1 changes only its place, S2 overrides components and children and adds new ones, S3
// goes through two levels of templates, and the last gives nothing but the template. Two tests
// load this text, so a change here affects both.
constexpr const char* kStations = R"({
  "templates": {
    "Station": {
      "tag": "Station",
      "components": [{"component": "SceneProbe", "value": 1, "target": "./Tray", "portion": {"dish": "Taco", "count": 2}},
                     {"component": "SceneProbe", "value": 2}],
      "children": [{"name": "Tray", "position": [0, 1, 0]}, {"name": "Sign"}]
    },
    "BigStation": {"template": "Station", "scale": [2, 2, 2],
                   "components": [{"component": "SceneProbe", "value": 10}]}
  },
  "objects": [{"name": "Hall", "children": [
    {"template": "Station", "name": "S1", "position": [5, 0, 0]},
    {"template": "Station", "name": "S2",
     "components": [{"component": "SceneProbe"}, {"component": "SceneProbe", "value": 22}, {"component": "Joystick"}],
     "children": [{"name": "Tray", "active": false}, {"name": "Lamp"}]},
    {"template": "BigStation", "name": "S3", "components": [{"component": "SceneProbe", "portion": {"count": 5}}]},
    {"template": "Station"}
  ]}]
})";

TEST_F(SceneFileTest, TemplatesAreWrittenOnceAndOverriddenPerUse) {
  Load(kStations);
  GameObject* s1 = At("Hall/S1");
  EXPECT_EQ(s1->tag(), "Station");
  EXPECT_EQ(s1->localPosition(), (Vec3{5, 0, 0}));
  // Both children come from the template, since S1 lists none of its own.
  ASSERT_EQ(s1->childCount(), 2);
  std::vector<SceneProbe*> probes;
  s1->GetComponents(probes);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->value, 1);
  EXPECT_EQ(probes[1]->value, 2);

  // Components merge by position among those of one type; children by name.
  GameObject* s2 = At("Hall/S2");
  probes.clear();
  s2->GetComponents(probes);
  ASSERT_EQ(probes.size(), 2u);
  // S2's first component entry holds nothing but the type. It matches the template's first probe
  // and leaves it as it was, which is how the second entry gets to reach the second probe.
  EXPECT_EQ(probes[0]->value, 1);
  EXPECT_EQ(probes[0]->portion.dish, Dish::Taco);
  EXPECT_EQ(probes[1]->value, 22);
  // The template has no Joystick, so there is nothing to merge with and the component is added.
  EXPECT_NE(s2->GetComponent<Joystick>(), nullptr);
  // Tray merges with the template's child of that name, Sign is kept, and Lamp is new and goes to
  // the end.
  ASSERT_EQ(s2->childCount(), 3);
  EXPECT_FALSE(At("Hall/S2/Tray")->activeSelf());
  // The override gave only "active", so the position is still that of the template.
  EXPECT_EQ(At("Hall/S2/Tray")->localPosition(), (Vec3{0, 1, 0}));
  EXPECT_EQ(s2->child(2)->name(), "Lamp");

  // A template built on a template; records inside fields merge deep.
  GameObject* s3 = At("Hall/S3");
  EXPECT_EQ(s3->tag(), "Station");
  EXPECT_EQ(s3->localScale(), (Vec3{2, 2, 2}));
  SceneProbe* big = s3->GetComponent<SceneProbe>();
  // The value passes through the levels: Station says 1, BigStation says 10, and S3 does not
  // mention it, so 10 stays.
  EXPECT_EQ(big->value, 10);
  EXPECT_EQ(big->portion.dish, Dish::Taco);
  // S3 gives only the count inside portion. It replaces the 2 of Station, while the dish next to
  // it stays Taco, so the record is merged and not replaced as a whole.
  EXPECT_EQ(big->portion.count, 5);

  // Without a name of its own the object takes the template's.
  EXPECT_NE(At("Hall/Station"), nullptr);
}

TEST_F(SceneFileTest, RelativeReferencesInATemplatePointInsideEachCopy) {
  Load(kStations);
  for (const char* s : {"Hall/S1", "Hall/S2", "Hall/S3"}) {
    SCOPED_TRACE(s);
    // The template's "./Tray" is resolved from the object that uses the template, so each station
    // finds its own Tray. A path from the root could not do that, as it would name one fixed
    // object.
    EXPECT_EQ(ProbeAt(s)->target.get(), At(s)->Find("Tray"));
  }
}

TEST_F(SceneFileTest, EachBadSceneGetsOneMessageNamingFileObjectAndField) {
  struct Case {
    const char* scene;
    const char* message;
  };
  // A message names the object by its path once it has a name, and by its place in the file, such
  // as objects[0], as long as it has none. The second component of a type is shown with its index,
  // as in SceneProbe[1]. Syntax errors carry a line number instead. The texts are compared in
  // full, so a change of wording in the loader has to be made here too.
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",}\n]}",
       "test.json: line 2: parse error at column 16: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"", "test.json: line 1: parse error at column 1: syntax error while parsing value - unexpected end of input; "
           "expected '[', '{', or a literal"},
      {R"({"objects": [{"name": "A", "components": [{"component": "SceneProbe", "value": 1, "value": 2}]}]})",
       "test.json: objects[0].components[0]: the key 'value' is written twice"},
      {R"([])", "test.json: a scene file is a JSON object with \"objects\" and, optionally, \"templates\""},
      {R"({"object": []})", "test.json: object: unknown key (did you mean 'objects'?)"},
      {R"({"objects": {}})", "test.json: objects: expected an array of objects, got an object"},
      {R"({"objects": [{"name": "World", "children": [{"name": "P", "components": [{"component": "SceneProb"}]}]}]})",
       "test.json: World/P: components[0]: unknown component type 'SceneProb' (did you mean 'SceneProbe'?)"},
      {R"({"objects": [{"name": "P", "components": [{"value": 1}]}]})",
       "test.json: P: components[0]: a component needs a \"component\" naming its type"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "valeu": 1}]}]})",
       "test.json: P: SceneProbe.valeu: unknown field 'valeu' (did you mean 'value'?)"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "value": "one"}]}]})",
       "test.json: P: SceneProbe.value: expected a whole number, got the string \"one\""},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe"}, {"component": "SceneProbe", "list": [1, true]}]}]})",
       "test.json: P: SceneProbe[1].list[1]: expected a whole number, got true"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "portion": {"dish": "Potatoe"}}]}]})",
       "test.json: P: SceneProbe.portion.dish: no Dish named 'Potatoe'"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "enabled": "no"}]}]})",
       "test.json: P: SceneProbe.enabled: expected true or false, got the string \"no\""},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "target": "Q/R"}]}, {"name": "Q"}]})",
       "test.json: P: SceneProbe.target: no object at 'Q/R'"},
      {R"({"objects": [{"name": "P", "children": [{"name": "C", "components": [{"component": "SceneProbe", "target": "../../X"}]}]}]})",
       "test.json: P/C: SceneProbe.target: no object at '../../X' from P/C"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "peer": "Q"}]}, {"name": "Q"}]})",
       "test.json: P: SceneProbe.peer: 'Q' has no SceneProbe component"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "target": ""}]}]})",
       "test.json: P: SceneProbe.target: an empty object path; write null for none"},
      {R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "target": 3}]}]})",
       "test.json: P: SceneProbe.target: expected an object path or null, got 3"},
      {R"({"objects": [{"name": "P", "postion": [0, 0, 0]}]})",
       "test.json: P: postion: unknown key (did you mean 'position'?)"},
      {R"({"objects": [{"name": "P", "position": [0, 0]}]})",
       "test.json: P: position: expected three numbers [x, y, z], got an array of 2"},
      {R"({"objects": [{"name": "P", "active": 0}]})", "test.json: P: active: expected true or false, got 0"},
      {R"({"objects": [{"name": "P", "children": [{"tag": "x"}]}]})",
       "test.json: P/children[0]: name: every object needs a name"},
      {R"({"objects": [{"name": "a/b"}]})",
       "test.json: a/b: name: 'a/b' cannot be an object name: paths use '/', '.' and '..'"},
      {R"({"objects": [{"name": "P", "children": {}}]})", "test.json: P: children: expected an array, got an object"},
      {R"({"templates": {"T": {}}, "objects": [{"name": "P", "children": [{"template": "Q", "name": "X"}]}]})",
       "test.json: P/X: template: no template named 'Q'"},
      {R"({"templates": {"Tray": {}}, "objects": [{"template": "Tary"}]})",
       "test.json: objects[0]: template: no template named 'Tary' (did you mean 'Tray'?)"},
      {R"({"templates": {"A": {"template": "B"}, "B": {"template": "A"}}, "objects": [{"template": "A", "name": "X"}]})",
       "test.json: X: template: templates use each other in a circle: A -> B -> A"},
      {R"({"templates": {"A": {"template": "Gone"}}, "objects": [{"template": "A", "name": "X"}]})",
       "test.json: X: template: no template named 'Gone' (used by template 'A')"},
      {R"({"templates": {"A": 3}, "objects": []})", "test.json: templates.A: expected an object, got 3"},
      {R"({"objects": [{"name": "ValidatorBait"}]})", "test.json: ValidatorBait: SceneProbe.value: bait taken"},
  };
  // All cases load into the same world, one after the other, so this also depends on a refused
  // scene leaving nothing that could disturb the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(Fail(c.scene), c.message);
  }
}

// Reserving the whole length first avoids repeated copying while the string grows; some callers
// ask for 100000 repetitions.
std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Objects each holding the next one as its only child, `depth` in all.
std::string NestedObjects(std::size_t depth) {
  // Opens all the objects first and then closes them from the inside out. A depth of 2 gives an
  // object "a" whose children hold one more "a" with an empty list of children.
  return R"({"objects": [)" + Repeat(R"({"name": "a", "children": [)", depth) + Repeat("]}", depth) + "]}";
}

// Template T<k> holds two copies of T<k-1>: a few lines that make 2^n objects.
std::string DoublingTemplates(int n) {
  // T0 is a single leaf, and each further template adds one object above two copies of the one
  // before, so T<n> makes 2^(n+1) - 1 objects: 3 for n = 1, 7 for n = 2. The text itself grows by
  // only one short entry per step.
  std::string t = R"("T0": {"name": "Leaf"})";
  for (int k = 1; k <= n; ++k)
    t += ", \"T" + std::to_string(k) + R"(": {"children": [{"template": "T)" + std::to_string(k - 1) +
         R"(", "name": "L"}, {"template": "T)" + std::to_string(k - 1) + R"(", "name": "R"}]})";
  return "{\"templates\": {" + t + "}, \"objects\": [{\"template\": \"T" + std::to_string(n) +
         "\", \"name\": \"Top\"}]}";
}

// A template with a long list, used by many objects.
std::string WideTemplateUses(std::size_t listLength, std::size_t uses) {
  // The first entry is written ahead of the loop so the commas fall between entries. For that
  // reason a length or a number of uses of 0 still gives one.
  std::string list = "0";
  for (std::size_t i = 1; i < listLength; ++i) list += ",0";
  std::string objects = R"({"template": "T"})";
  for (std::size_t i = 1; i < uses; ++i) objects += R"(, {"template": "T"})";
  return R"({"templates": {"T": {"components": [{"component": "SceneProbe", "list": [)" + list +
         "]}]}}, \"objects\": [" + objects + "]}";
}

TEST_F(SceneFileTest, HostileFilesAreRefusedWithOneLineInsteadOfCrashing) {
  struct Case {
    const char* what;
    std::string scene;
    std::string message;
  };
  // Each key and each index counts as one level, and a long path is shortened in the middle. The
  // head shown here has 8 levels (objects, [0] and three times children, [0]), the tail has 8, and
  // with the 496 left out that makes the limit of 512.
  const std::string deepPath = "objects[0].children[0].children[0].children[0]...(496 more levels)..." +
                               Repeat(".children[0]", 4);
  // The same sum for a field: objects, [0], components, [0], list and three indexes are 8 levels,
  // followed by the 496 left out and 8 more indexes.
  const std::string deepField = "objects[0].components[0].list" + Repeat("[0]", 3) + "...(496 more levels)..." +
                                Repeat("[0]", 8);
  // Builds the path of the deepest object allowed, with kMaxObjectDepth names in it. The next
  // level down is the one refused, so the message names this object and its "children" key.
  std::string aPath = "a";
  for (int i = 1; i < kMaxObjectDepth; ++i) aPath += "/a";
  // The cases hit different limits. 200 nested objects take about 400 levels of JSON, which is
  // below 512, so the limit of 128 objects is the one that stops them. 25 doublings would make
  // over 67 million objects from a short text, and 20000 uses of a list of 1000 would copy 20
  // million values. Control characters in names must come out escaped, since a raw line break
  // would split the message.
  const Case cases[] = {
      {"a number too large for a double", R"({"objects": [{"name": "P", "position": [1e400, 0, 0]}]})",
       "test.json: line 1: parse error: number overflow parsing '1e400'"},
      {"a negative one, outside objects", "{\"objects\": [],\n \"x\": -1e400}",
       "test.json: line 2: parse error: number overflow parsing '-1e400'"},
      {"a template inside its own children",
       R"({"templates": {"A": {"children": [{"template": "A", "name": "C"}]}}, "objects": [{"template": "A", "name": "X"}]})",
       "test.json: X: template: templates use each other in a circle: A -> A"},
      {"two templates inside each other's children",
       R"({"templates": {"A": {"children": [{"name": "K", "children": [{"template": "B"}]}]},
                         "B": {"children": [{"template": "A", "name": "C"}]}},
           "objects": [{"template": "B", "name": "X"}]})",
       "test.json: X: template: templates use each other in a circle: B -> A -> B"},
      {"objects 100,000 deep", NestedObjects(100000), "test.json: " + deepPath + ": values nested more than 512 deep"},
      {"a field value 100,000 deep",
       R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "list": )" + Repeat("[", 100000) +
           Repeat("]", 100000) + "}]}]}",
       "test.json: " + deepField + ": values nested more than 512 deep"},
      {"objects deeper than a scene may nest", NestedObjects(200),
       "test.json: " + aPath + ": children: objects nested more than 128 deep"},
      {"templates doubling themselves 25 times", DoublingTemplates(25),
       "test.json: Top: with its children and templates the scene would hold more than 1000000 objects"},
      {"a long template used over and over", WideTemplateUses(1000, 20000),
       "test.json: T: its templates would copy more than 10000000 values over the scene"},
      {"a name with a line break", "{\"objects\": [{\"name\": \"two\\nlines\", \"postion\": [0, 0, 0]}]}",
       "test.json: two\\nlines: postion: unknown key (did you mean 'position'?)"},
      {"keys with control characters",
       R"({"objects": [{"name": "P\u001b[2J", "components": [{"component": "SceneProbe", "va\tlue": 1}]}]})",
       "test.json: P\\x1b[2J: SceneProbe.va\\tlue: unknown field 'va\\tlue'"},
  };
  for (const Case& c : cases) {
    // Traces the short description and not the scene, as the deepest one is close to three million
    // characters long.
    SCOPED_TRACE(c.what);
    std::string message = Fail(c.scene);
    // Compares only as much as the table gives, so an entry may stop before the end of the
    // message. The check for a line break below still covers the whole text.
    EXPECT_EQ(message.substr(0, c.message.size()), c.message);
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

TEST_F(SceneFileTest, ScenesNearTheLimitsStillLoad) {
  // Exactly at the limit, which must still be allowed; the path built below proves that the
  // innermost object was really created.
  Load(NestedObjects(kMaxObjectDepth));
  std::string path = "a";
  for (int i = 1; i < kMaxObjectDepth; ++i) path += "/a";
  EXPECT_NE(At(path.c_str()), nullptr);

  World other;
  SceneError error;
  // 2^14 leaves and as many inner objects from a few lines, well inside the limits.
  EXPECT_TRUE(CheckScene(DoublingTemplates(14), "test.json", error)) << error.ToString();
  // 400 nested lists and the few levels around them stay below 512, so the depth check lets them
  // through. The scene is still refused, because the first entry of a list of ints is itself a
  // list.
  EXPECT_TRUE(CheckScene(R"({"objects": [{"name": "P", "components": [{"component": "SceneProbe", "list": )" +
                             Repeat("[", 400) + Repeat("]", 400) + "}]}]}",
                         "test.json", error) == false);
  // A deep but legal value is judged by its type, not refused for its depth.
  EXPECT_EQ(error.ToString(), "test.json: P: SceneProbe.list[0]: expected a whole number, got an array of 1");
}

// The overrides come in reverse order, so matching by position would put the tags on the wrong
// children.
TEST_F(SceneFileTest, OverridesMergeIntoLongTemplateListsByName) {
  // Many children on both sides: each override finds its namesake.
  std::string kids, overrides;
  for (int i = 0; i < 3000; ++i) {
    // The comma is written before each entry except the first, as JSON allows none at the end.
    kids += std::string(i ? "," : "") + R"({"name": "k)" + std::to_string(i) + "\"}";
    overrides += std::string(i ? "," : "") + R"({"name": "k)" + std::to_string(2999 - i) + R"(", "tag": "t)" +
                 std::to_string(i) + "\"}";
  }
  Load(R"({"templates": {"T": {"children": [)" + kids + R"(]}}, "objects": [{"template": "T", "name": "X", "children": [)" +
       overrides + "]}]}");
  // The count stays at 3000 because each override merged into its namesake; had they been added,
  // there would be 6000.
  ASSERT_EQ(At("X")->childCount(), 3000);
  // The override for k0 is the last one written, where i is 2999, and the one for k2999 is the
  // first, where i is 0.
  EXPECT_EQ(At("X/k0")->tag(), "t2999");
  EXPECT_EQ(At("X/k2999")->tag(), "t0");
}

// A and B have the same kind of mistake. An error holds only one problem, so the order of the file
// decides which one it is.
TEST_F(SceneFileTest, TheFirstProblemInTheFileIsTheOneReported) {
  EXPECT_EQ(Fail(R"({"objects": [
    {"name": "A", "components": [{"component": "SceneProbe", "value": "x"}]},
    {"name": "B", "components": [{"component": "SceneProbe", "value": "y"}]}
  ]})"),
            "test.json: A: SceneProbe.value: expected a whole number, got the string \"x\"");
}

TEST_F(SceneFileTest, ABadSceneLeavesNothingBehind) {
  world.scene.CreateObject("Before");
  // The scene's structure is sound and only the reference in C fails, a mistake that shows late,
  // when other objects may already have been created. They all have to be removed again.
  Fail(R"({"objects": [
    {"name": "A", "components": [{"component": "SceneProbe", "value": 1}], "children": [{"name": "B"}]},
    {"name": "C", "components": [{"component": "SceneProbe", "peer": "Nowhere"}]}
  ]})");
  // Only the object created before the load is left, so the clean-up must not sweep out what the
  // world held earlier.
  EXPECT_EQ(world.scene.objectCount(), 1u);
  EXPECT_EQ(world.scene.roots().size(), 1u);
  EXPECT_EQ(SceneProbe::awakeCalls, 0);
  // A failed load must also leave the same world as the current one, since later code would
  // otherwise work on another.
  EXPECT_EQ(&World::Current(), &world);
}

TEST_F(SceneFileTest, CheckBuildsNothingInTheCurrentWorld) {
  SceneError error;
  // A check goes through the scene as a load would and reports the same kind of errors, but the
  // test's world has to stay empty and current.
  EXPECT_TRUE(CheckScene(R"({"objects": [{"name": "A", "components": [{"component": "SceneProbe"}]}]})", "t.json", error));
  EXPECT_EQ(world.scene.objectCount(), 0u);
  EXPECT_EQ(&World::Current(), &world);
  EXPECT_FALSE(CheckScene(R"({"objects": [{"name": "A", "components": [{"component": "Nope"}]}]})", "t.json", error));
  EXPECT_EQ(error.ToString(), "t.json: A: components[0]: unknown component type 'Nope'");
}

TEST_F(SceneFileTest, FilesAreReadFromDisk) {
  // The process id in the name keeps test processes that run at the same time from sharing, and
  // deleting, one directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / 
                                        ("bistro_scene_file_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "scene.json").string();
  {
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. The load below therefore finds the complete text.
    std::ofstream(path) << R"({"objects": [{"name": "FromDisk"}]})";
  }
  SceneError error;
  ASSERT_TRUE(LoadSceneFile(world, path, error)) << error.ToString();
  EXPECT_NE(At("FromDisk"), nullptr);
  EXPECT_TRUE(CheckSceneFile(path, error));

  // The message carries the system's reason for the failure, after the path as it was given.
  EXPECT_FALSE(CheckSceneFile((dir / "missing.json").string(), error));
  EXPECT_EQ(error.ToString(), (dir / "missing.json").string() + ": cannot be read: No such file or directory");
  // A directory can exist and still not be a scene, so it gets a message of its own instead of a
  // read or parse error.
  EXPECT_FALSE(CheckSceneFile(dir.string(), error));
  EXPECT_EQ(error.ToString(), dir.string() + ": is a directory, not a file");
  std::filesystem::remove_all(dir);
}

TEST_F(SceneFileTest, PathCodecWritesAbsolutePathsAndNullForNone) {
  Load(R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"component": "SceneProbe"}]}]}]})");
  // Made without an object to start from, so this codec can resolve paths from the roots but not
  // relative ones.
  PathCodec codec;
  EXPECT_EQ(codec.EncodeObject(At("A/B")), "A/B");
  EXPECT_EQ(codec.EncodeObject(nullptr), nullptr);
  // A component is written as the path of its object, the same form that scene files use for
  // references to components.
  EXPECT_EQ(codec.EncodeComponent(Ref<SceneProbe>(ProbeAt("A/B"))), "A/B");
  std::string error;
  EXPECT_EQ(codec.Find("A/B", error), At("A/B"));
  // B does exist below A, but "./" needs a starting object, so the answer is null with a reason
  // and not a guess.
  EXPECT_EQ(codec.Find("./B", error), nullptr);
  EXPECT_EQ(error, "the relative path './B' has no object to start from");
}

}  // namespace
}  // namespace bistro
