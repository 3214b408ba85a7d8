// Template copies take every authored value over exactly, by value rather
// than through text, and point references inside the template at the copy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {

// The values skip 1 and stop at 2, so a cast of 5 gives a Shelf that no entry below names. The
// first test copies such a value to show that the copy goes by number and not by name.
enum class Shelf { Low = 0, High = 2 };

// The specialization must be declared before Field is used on a Shelf. It stands outside the
// unnamed namespace because a template can only be specialized in a scope that encloses it.
template <>
struct EnumTraits<Shelf> {
  static constexpr std::string_view name = "Shelf";
  static constexpr EnumEntry entries[] = {{"Low", 0}, {"High", 2}};
};

namespace {

struct Row {
  std::string label;
  ObjRef spot;
  std::vector<float> weights;
  void Describe(FieldVisitor& v) {
    Field(v, "label", label);
    Field(v, "spot", spot);
    Field(v, "weights", weights);
  }
};

// Mixes plain values, math types, an enum, references and nested records, so that one copy passes
// through them all. The visitor sees a member only if Describe hands it over.
class CopyProbe : public Component {
  BISTRO_COMPONENT(CopyProbe)

 public:
  bool flag = false;
  int count = 0;
  float limit = 1;
  std::string name = "default";
  Vec2 size{};
  Vec3 offset{};
  Quat turn{};
  Color tint{};
  Shelf shelf = Shelf::Low;
  ObjRef target;
  Ref<CopyProbe> peer;
  // A new probe starts with three rows, not none. A copy that merely overwrote the leading entries
  // would keep d2 and d3, and the size check of 1 in the first test would fail.
  std::vector<Row> rows = {{"d1", {}, {}}, {"d2", {}, {}}, {"d3", {}, {}}};
  Row main;

  void Describe(FieldVisitor& v) override {
    Field(v, "flag", flag);
    Field(v, "count", count);
    Field(v, "limit", limit);
    Field(v, "name", name);
    Field(v, "size", size);
    Field(v, "offset", offset);
    Field(v, "turn", turn);
    Field(v, "tint", tint);
    Field(v, "shelf", shelf);
    Field(v, "target", target);
    Field(v, "peer", peer);
    Field(v, "rows", rows);
    Field(v, "main", main);
  }
};
BISTRO_REGISTER_COMPONENT(CopyProbe);

struct FieldCopyTest : ::testing::Test {
  World w;
};

TEST_F(FieldCopyTest, EveryValueComesOverExactly) {
  GameObject* outside = w.scene.CreateObject("outside");
  GameObject* tmpl = w.scene.CreateObject("Plate");
  GameObject* part = w.scene.CreateObject("part", tmpl);
  auto* p = tmpl->AddComponent<CopyProbe>();
  auto* inner = part->AddComponent<CopyProbe>();
  p->flag = true;
  p->count = -7;
  p->limit = std::numeric_limits<float>::infinity();  // "no limit"
  p->name = "a name well past the short-string buffer";
  p->size = {0.1f, 0.2f};
  p->offset = {1e-7f, -3, std::numeric_limits<float>::quiet_NaN()};
  p->turn = Quat{0.1f, 0.2f, 0.3f, 0.9f}.Normalized();
  p->tint = {0.3f, 0.6f, 0.9f, 0.5f};
  p->shelf = static_cast<Shelf>(5);  // no name for it, still a value
  // target and peer both lead to the child, which lies under tmpl, so the copy must point them at
  // its own child. outside is not under tmpl, so references to it must come over unchanged.
  p->target = part;
  p->peer = inner;
  p->rows = {{"only", outside, {1, 2, 3}}};
  p->main = {"main", part, {}};
  inner->target = outside;

  GameObject* copy = w.scene.Instantiate(*tmpl);
  auto* c = copy->GetComponent<CopyProbe>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->flag);
  EXPECT_EQ(c->count, -7);
  EXPECT_EQ(c->limit, p->limit);
  EXPECT_EQ(c->name, p->name);
  EXPECT_EQ(c->size, p->size);
  EXPECT_EQ(c->offset.x, p->offset.x);
  // NaN is unequal even to itself, so comparing with the template's value would fail for a right
  // copy.
  EXPECT_TRUE(std::isnan(c->offset.z));
  EXPECT_EQ(c->turn.x, p->turn.x);  // not through Euler angles
  EXPECT_EQ(c->turn.w, p->turn.w);
  EXPECT_EQ(c->tint, p->tint);
  EXPECT_EQ(static_cast<int>(c->shelf), 5);
  ASSERT_EQ(c->rows.size(), 1u) << "the copy's list takes the template's length";
  EXPECT_EQ(c->rows[0].label, "only");
  EXPECT_EQ(c->rows[0].weights, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(c->rows[0].spot.get(), outside) << "references out of the template stay";
  EXPECT_EQ(c->target.get(), copy->child(0)) << "references into the template follow the copy";
  EXPECT_EQ(c->main.spot.get(), copy->child(0));
  EXPECT_EQ(c->peer.get(), copy->child(0)->GetComponent<CopyProbe>());
  EXPECT_EQ(copy->child(0)->GetComponent<CopyProbe>()->target.get(), outside);
}

// Copies reuse their working buffers; a long template copied before a short
// one must not leave anything behind in the short one's copy.
TEST_F(FieldCopyTest, ACopyAfterALargerOneGetsOnlyItsOwnValues) {
  GameObject* big = w.scene.CreateObject("big");
  auto* b = big->AddComponent<CopyProbe>();
  b->rows = {{"b1", big, {1}}, {"b2", big, {2, 2}}, {"b3", big, {3}}, {"b4", big, {4}}};
  b->name = "big";
  GameObject* small = w.scene.CreateObject("small");
  auto* s = small->AddComponent<CopyProbe>();
  // Has to be set, as the default is three rows. The empty list must empty the copy's list as
  // well.
  s->rows = {};
  s->main = {"m", nullptr, {9}};

  // The larger template has to be copied first: its four rows are what could leak into the next
  // copy.
  ASSERT_EQ(w.scene.Instantiate(*big)->GetComponent<CopyProbe>()->rows.size(), 4u);
  auto* c = w.scene.Instantiate(*small)->GetComponent<CopyProbe>();
  EXPECT_TRUE(c->rows.empty());
  // small never set its name, so "big" here would be a leftover of the copy before.
  EXPECT_EQ(c->name, "default");
  EXPECT_EQ(c->main.label, "m");
  EXPECT_FALSE(c->main.spot);
  EXPECT_EQ(c->main.weights, std::vector<float>{9});
}

}  // namespace
}  // namespace bistro
