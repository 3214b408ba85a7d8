/*
 * Checks the trip of a component's fields to JSON and back, and the wording of the errors when the
 * JSON does not fit. A probe component describes its members to a visitor; WriteFields and
 * ReadFields drive that description, and a small codec turns references into object names and
 * back. The fixture builds two root objects with a probe each, and its Read helper parses a text,
 * applies it to a probe and hands back the errors. Tests either compare the written JSON, read it
 * into another probe, or match the field path and message of each error.
 */
#include "platform/data/fields_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

// The values have a gap: 1 and 2 name nothing. That lets the tests tell a number with an entry,
// such as 4 for Bitter, from one without, such as 1, which must be refused.
enum class Flavour { Sweet = 0, Sour = 3, Bitter = 4 };

template <>
struct EnumTraits<Flavour> {
  static constexpr std::string_view name = "Flavour";
  static constexpr EnumEntry entries[] = {{"Sweet", 0}, {"Sour", 3}, {"Bitter", 4}};
};

namespace {

// Serves both as a list element and as a single nested record, so error paths come out as
// slots[1].count in one case and main in the other.
struct Slot {
  int count = 0;
  std::string label;
  Flavour flavour = Flavour::Sweet;
  void Describe(FieldVisitor& v) {
    Field(v, "count", count);
    Field(v, "label", label);
    Field(v, "flavour", flavour);
  }
};

// Several defaults differ from zero, such as count 7, speed 1.5 and Sour, so a field that was
// skipped can be told from one that was reset.
class FieldProbe : public Component {
  BISTRO_COMPONENT(FieldProbe)

 public:
  bool flag = false;
  int count = 7;
  float speed = 1.5f;
  std::string label = "probe";
  Vec2 size{1, 2};
  Vec3 offset{};
  Quat turn{};
  Color tint{};
  Flavour flavour = Flavour::Sour;
  ObjRef target;
  Ref<FieldProbe> peer;
  std::vector<int> ints;
  std::vector<Slot> slots;
  Slot main;
  std::vector<std::vector<float>> grid;
  std::vector<ObjRef> targets;

  // The order of these calls shows in the results: errors for known fields come in this order,
  // flag before count, whatever the order in the JSON. The names given here are also what the "did
  // you mean" hints are drawn from.
  void Describe(FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "speed", speed);
    Field(v, "label", label);
    Field(v, "size", size);
    Field(v, "offset", offset);
    Field(v, "turn", turn);
    Field(v, "tint", tint);
    Field(v, "flavour", flavour);
    Field(v, "target", target);
    Field(v, "peer", peer);
    Field(v, "ints", ints);
    Field(v, "slots", slots);
    Field(v, "main", main);
    Field(v, "grid", grid);
    Field(v, "targets", targets);
  }
};
BISTRO_REGISTER_COMPONENT(FieldProbe);

// References by object name among the scene roots; "gone" never resolves.
class NameCodec final : public RefCodec {
 public:
  explicit NameCodec(Scene& s) : scene_(s) {}
  // An empty reference becomes JSON null, the same form that reading takes as "no object".
  nlohmann::json EncodeObject(const ObjRef& r) override { return r ? nlohmann::json(r->name()) : nullptr; }
  nlohmann::json EncodeComponent(const AnyRef& r) override {
    Component* c = r.get();
    return c ? nlohmann::json(c->gameObject().name()) : nullptr;
  }
  // Anything but a string counts as not found, so 5 gives "no object 5". dump() keeps the quotes
  // of a string, which is why the expected messages show them. On failure out is cleared, not left
  // at its old value.
  bool DecodeObject(const nlohmann::json& j, ObjRef& out, std::string& error) override {
    GameObject* o = j.is_string() ? scene_.FindByPath(j.get<std::string>()) : nullptr;
    if (!o) error = "no object " + j.dump();
    out = o;
    return o != nullptr;
  }
  // Works in two steps: the name gives an object, then the type's findOn looks for the component
  // on it. If the object is missing, DecodeObject has already set the error and out is not
  // touched; if only the component is missing, out gets an empty handle.
  bool DecodeComponent(const nlohmann::json& j, AnyRef& out, const ComponentTypeInfo& type,
                       std::string& error) override {
    ObjRef o;
    if (!DecodeObject(j, o, error)) return false;
    Component* c = type.findOn(*o);
    if (!c) error = "no " + std::string(type.name);
    out.handle = c ? c->handle() : Handle{};
    return c != nullptr;
  }

 private:
  Scene& scene_;
};

class FieldsJsonTest : public ::testing::Test {
 protected:
  // The order of the members matters, as they are initialized from top to bottom: the codec binds
  // to the scene, and the objects and probes are created in it, so world must come first.
  World world;
  NameCodec codec{world.scene};
  GameObject* a = world.scene.CreateObject("A");
  GameObject* b = world.scene.CreateObject("B");
  FieldProbe* probe = a->AddComponent<FieldProbe>();
  FieldProbe* other = b->AddComponent<FieldProbe>();

  // Reads into the probe on A unless another one is given. The text must be valid JSON, since
  // parse throws otherwise; mistakes in the fields come back in the returned list, which is empty
  // on success.
  std::vector<FieldError> Read(const char* text, FieldProbe* into = nullptr) {
    std::vector<FieldError> errors;
    ReadFields(into ? *into : *probe, nlohmann::json::parse(text), codec, errors);
    return errors;
  }
};

TEST_F(FieldsJsonTest, WritesEveryKindOfFieldInItsJsonShape) {
  probe->flag = true;
  probe->turn = Quat::Euler(0, 90, 0);
  probe->tint = {1, 0.5f, 0, 1};
  probe->target = b;
  probe->peer = other;
  probe->ints = {3, 4};
  probe->slots = {{2, "x", Flavour::Bitter}};
  // The second row is empty on purpose: it must be written as [] and not be dropped. The null
  // entry in targets below must likewise keep its place in the list.
  probe->grid = {{1}, {}};
  probe->targets = {b, nullptr};

  nlohmann::json j;
  WriteFields(*probe, j, codec);
  EXPECT_EQ(j["flag"], true);
  EXPECT_EQ(j["count"], 7);
  EXPECT_EQ(j["speed"], 1.5);
  EXPECT_EQ(j["label"], "probe");
  EXPECT_EQ(j["size"], nlohmann::json::parse("[1.0, 2.0]"));
  EXPECT_EQ(j["tint"], nlohmann::json::parse("[1.0, 0.5, 0.0, 1.0]"));
  // The angle goes through a quaternion and back, so it is compared with a tolerance. The other
  // numbers here, such as 1.5 and 0.5, have exact binary forms and can be compared directly.
  EXPECT_NEAR(j["turn"][1].get<double>(), 90, 1e-3);
  EXPECT_EQ(j["flavour"], "Sour");
  EXPECT_EQ(j["target"], "B");
  EXPECT_EQ(j["peer"], "B");
  EXPECT_EQ(j["ints"], nlohmann::json::parse("[3, 4]"));
  EXPECT_EQ(j["slots"], nlohmann::json::parse(R"([{"count": 2, "label": "x", "flavour": "Bitter"}])"));
  EXPECT_EQ(j["grid"], nlohmann::json::parse("[[1.0], []]"));
  EXPECT_EQ(j["targets"], nlohmann::json::parse(R"(["B", null])"));
}

TEST_F(FieldsJsonTest, NoRotationReadsAsZeroRatherThan360) {
  // A turn of a hair below zero would come out as almost 360 if negative angles were simply
  // wrapped into 0 to 360. The result must stay near 0 on each axis.
  probe->turn = Quat::Euler(0, -1e-6f, 0);
  nlohmann::json j;
  WriteFields(*probe, j, codec);
  for (const auto& angle : j["turn"]) EXPECT_NEAR(angle.get<double>(), 0, 1e-3);
}

// Writes a probe, reads the JSON into a new one and writes that again. Comparing the two JSON
// values covers the fields at once, without a check for each member.
TEST_F(FieldsJsonTest, WhatIsWrittenReadsBackTheSame) {
  probe->flag = true;
  probe->count = -12;
  probe->speed = 0.1f;
  probe->label = "with \"quotes\"";
  probe->offset = {1, -2, 3};
  probe->turn = Quat::Euler(10, 20, 30);
  probe->flavour = Flavour::Bitter;
  probe->target = a;
  probe->peer = other;
  probe->ints = {1, 2, 3};
  probe->slots = {{1, "a", Flavour::Sour}, {2, "b", Flavour::Sweet}};
  probe->main = {5, "m", Flavour::Bitter};
  probe->grid = {{0.25f, 0.5f}};
  probe->targets = {b};
  nlohmann::json first;
  WriteFields(*probe, first, codec);

  FieldProbe* copy = world.scene.CreateObject("C")->AddComponent<FieldProbe>();
  std::vector<FieldError> errors;
  ASSERT_TRUE(ReadFields(*copy, first, codec, errors));
  EXPECT_TRUE(errors.empty());
  nlohmann::json second;
  WriteFields(*copy, second, codec);
  // Euler angles pass through a quaternion and may move in the last bits.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(first["turn"][i].get<double>(), second["turn"][i].get<double>(), 1e-4);
  // The angles were compared with a tolerance above, so they are taken out before the exact
  // comparison of the rest.
  first.erase("turn");
  second.erase("turn");
  EXPECT_EQ(first, second);
  EXPECT_EQ(copy->speed, 0.1f);  // floats survive the trip through doubles exactly
  EXPECT_EQ(copy->peer.get(), other);
}

// Plain JSON writes infinity and NaN as null; a "no limit" of +inf must
// survive a dump or a scene written out and read back.
TEST_F(FieldsJsonTest, InfinityAndNanRoundTripThroughText) {
  // Infinity stands in a plain number, a vector, a colour and a nested list here, because each of
  // them holds floats that need the special spelling.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  probe->speed = kInf;
  probe->offset = {-kInf, 1, std::numeric_limits<float>::quiet_NaN()};
  probe->tint = {kInf, 0, 0, 1};
  probe->grid = {{-kInf, 2}};
  nlohmann::json written;
  WriteFields(*probe, written, codec);
  EXPECT_EQ(written["speed"], "inf");
  EXPECT_EQ(written["offset"], nlohmann::json::parse(R"(["-inf", 1.0, "nan"])"));
  EXPECT_EQ(written["grid"], nlohmann::json::parse(R"([["-inf", 2.0]])"));

  // Dumping to text and parsing again is the point here: a JSON value in memory could still hold
  // an infinity that its text form would lose. Reading goes into the other probe, whose own
  // defaults cannot pass for the result.
  const std::string text = written.dump();
  ASSERT_TRUE(Read(text.c_str(), other).empty()) << text;
  EXPECT_EQ(other->speed, kInf);
  EXPECT_EQ(other->offset.x, -kInf);
  EXPECT_EQ(other->offset.y, 1.0f);
  EXPECT_TRUE(std::isnan(other->offset.z));
  EXPECT_EQ(other->tint.r, kInf);
  EXPECT_EQ(other->grid, (std::vector<std::vector<float>>{{-kInf, 2}}));
}

TEST_F(FieldsJsonTest, AbsentFieldsKeepTheirDefaultsAndListsAreReplacedWhole) {
  // Three entries are set first so that the one-element list in the JSON shows a replacement.
  // Merging by position would leave {1, 9, 9}.
  probe->ints = {9, 9, 9};
  EXPECT_TRUE(Read(R"({"count": 3, "ints": [1], "main": {"label": "only"}})").empty());
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->speed, 1.5f);
  EXPECT_EQ(probe->ints, std::vector<int>{1});
  EXPECT_EQ(probe->main.label, "only");
  // The record was given only a label, so its count stays as it was. Records are filled in field
  // by field, unlike lists.
  EXPECT_EQ(probe->main.count, 0);
}

TEST_F(FieldsJsonTest, NullClearsReferencesWithoutAskingTheCodec) {
  probe->target = b;
  probe->peer = other;
  // NameCodec refuses a null with "no object null", so an empty error list shows that null was
  // handled before the codec was called.
  EXPECT_TRUE(Read(R"({"target": null, "peer": null, "targets": [null]})").empty());
  EXPECT_FALSE(probe->target);
  EXPECT_FALSE(probe->peer);
  ASSERT_EQ(probe->targets.size(), 1u);
  EXPECT_FALSE(probe->targets[0]);
}

TEST_F(FieldsJsonTest, NumbersAreAcceptedWhereTheyFit) {
  // 4.0 is taken for an int because it has no fraction, while 2.5 is refused in the table of
  // mistakes below. An enum may be given by number if an entry has that value: 4 is Bitter.
  EXPECT_TRUE(Read(R"({"count": 4.0, "speed": 2, "tint": [0, 0, 0], "flavour": 4})").empty());
  EXPECT_EQ(probe->count, 4);
  EXPECT_EQ(probe->speed, 2.0f);
  EXPECT_EQ(probe->tint, (Color{0, 0, 0, 1}));  // alpha defaults to opaque
  EXPECT_EQ(probe->flavour, Flavour::Bitter);
}

TEST_F(FieldsJsonTest, EachMistakeIsNamedByItsFieldPath) {
  struct Case {
    const char* json;
    const char* field;
    const char* message;
  };
  // Each entry holds exactly one mistake. The range cases are valid JSON numbers that the member
  // cannot hold: 3000000000 is above the int limit of 2147483647, and 1e300 is far above the
  // largest float. "inf" is a spelling for floats alone, so an int refuses it. A hint appears for
  // near misses, as "Sweat" for "Sweet", but not for "Umami".
  const Case cases[] = {
      {R"({"flag": 1})", "flag", "expected true or false, got 1"},
      {R"({"count": "3"})", "count", "expected a whole number, got the string \"3\""},
      {R"({"count": 2.5})", "count", "expected a whole number, got 2.5"},
      {R"({"count": 3000000000})", "count", "the whole number 3000000000 is out of range"},
      {R"({"speed": [1]})", "speed", "expected a number, got an array of 1"},
      {R"({"speed": 1e300})", "speed", "the number 1e+300 is out of range"},
      {R"({"speed": "Infinity"})", "speed", "expected a number, got the string \"Infinity\""},
      {R"({"count": "inf"})", "count", "expected a whole number, got the string \"inf\""},
      {R"({"label": null})", "label", "expected a string, got null"},
      {R"({"size": [1, 2, 3]})", "size", "expected [x, y], got an array of 3"},
      {R"({"offset": [1, "2", 3]})", "offset[1]", "expected a number, got the string \"2\""},
      {R"({"turn": {"y": 90}})", "turn", "expected Euler angles [x, y, z] in degrees, got an object"},
      {R"({"tint": [1, 1]})", "tint", "expected [r, g, b] or [r, g, b, a], got an array of 2"},
      {R"({"flavour": "Sweat"})", "flavour", "no Flavour named 'Sweat' (did you mean 'Sweet'?)"},
      {R"({"flavour": "Umami"})", "flavour", "no Flavour named 'Umami'"},
      {R"({"flavour": 1})", "flavour", "no Flavour has the value 1"},
      {R"({"flavour": true})", "flavour", "expected a Flavour name, got true"},
      {R"({"target": "Nowhere"})", "target", "no object \"Nowhere\""},
      {R"({"peer": "A/Missing"})", "peer", "no object \"A/Missing\""},
      {R"({"ints": {"0": 1}})", "ints", "expected an array, got an object"},
      {R"({"ints": [1, 2, "x"]})", "ints[2]", "expected a whole number, got the string \"x\""},
      {R"({"slots": [{}, {"count": false}]})", "slots[1].count", "expected a whole number, got false"},
      {R"({"slots": [{"flavor": "Sour"}]})", "slots[0].flavor", "unknown field 'flavor' (did you mean 'flavour'?)"},
      {R"({"main": 3})", "main", "expected an object, got 3"},
      {R"({"grid": [[1], [2, null]]})", "grid[1][1]", "expected a number, got null"},
      {R"({"targets": ["B", 5]})", "targets[1]", "no object 5"},
      {R"({"sped": 1})", "sped", "unknown field 'sped' (did you mean 'speed'?)"},
  };
  // The probe is shared by all cases and keeps what earlier ones changed, which does no harm
  // because only the errors are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<FieldError> errors = Read(c.json);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_EQ(errors[0].message, c.message);
  }
}

TEST_F(FieldsJsonTest, AnUnknownFieldFarFromAnyNameListsTheKnownOnes) {
  // The name is looked up among the fields of the record it stands in, so the list shows those of
  // Slot and not those of the probe.
  std::vector<FieldError> errors = Read(R"({"main": {"zzzzzz": 1}})");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "unknown field 'zzzzzz' (known fields: count label flavour)");
}

TEST_F(FieldsJsonTest, AllMistakesAreReportedAndGoodFieldsStillRead) {
  std::vector<FieldError> errors = Read(R"({"count": "x", "speed": 4, "nope": 1, "flag": null})");
  // Reading goes on after a mistake, so all three are collected and speed is still set. The known
  // fields are reported in the order of Describe, and the unknown one comes after them.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].field, "flag");
  EXPECT_EQ(errors[1].field, "count");
  EXPECT_EQ(errors[2].field, "nope");
  EXPECT_EQ(probe->speed, 4.0f);
}

TEST_F(FieldsJsonTest, FieldsMustComeAsAnObject) {
  std::vector<FieldError> errors;
  // Here the whole value has the wrong type, so there is no field to go through and a single error
  // is given.
  EXPECT_FALSE(ReadFields(*probe, nlohmann::json::array(), codec, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "expected an object of fields, got an array of 0");
}

TEST_F(FieldsJsonTest, VisitRefsReachesEveryHandleInsideListsToo) {
  probe->target = a;
  probe->peer = other;
  probe->targets = {b, a};
  int objects = 0, components = 0;
  // The handles come by reference, so a callback can redirect what it visits. The flag tells
  // whether a handle belongs to a component or to an object; only the object handles are changed
  // here.
  VisitRefs(*probe, [&](Handle& h, bool isComponent) {
    (isComponent ? components : objects)++;
    if (!isComponent) h = b->handle();
  });
  // One from target and two from the targets list make three objects; peer is the one component.
  EXPECT_EQ(objects, 3);
  EXPECT_EQ(components, 1);
  EXPECT_EQ(probe->target.get(), b);
  EXPECT_EQ(probe->targets[1].get(), b);
}

}  // namespace
}  // namespace bistro
