/*
 * Builds small worlds and checks the JSON dumped from them, down to key order and the text of
 * numbers. Exact text matters because dumps are meant to be comparable: equal state must give
 * equal text, without float noise, negative zeros or ids that depend on earlier worlds. The
 * fixture prepares a root with an inactive child, and each test changes that world before dumping
 * it. Rounding and file errors are checked on their own as well.
 */
#include "platform/data/dump.h"

#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/ui/joystick.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

using nlohmann::ordered_json;

class DumpProbe : public Component {
  BISTRO_COMPONENT(DumpProbe)

 public:
  // Widened to double, 0.1f is about 0.10000000149, so the dump must round it to print 0.1.
  float ratio = 0.1f;
  ObjRef target;
  void Describe(FieldVisitor& v) override {
    Field(v, "ratio", ratio);
    Field(v, "target", target);
  }
};
BISTRO_REGISTER_COMPONENT(DumpProbe);

// An ordered_json iterates in insertion order, so comparing these lists checks the order of the
// keys as well as their presence.
std::vector<std::string> Keys(const ordered_json& j) {
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

class DumpTest : public ::testing::Test {
 protected:
  World world;
  // Members are initialized in the order they are declared, so world must stay above root, and
  // root above child.
  GameObject* root = world.scene.CreateObject("Root");
  GameObject* child = world.scene.CreateObject("Child", root);

  void SetUp() override {
    root->SetLocalPosition({1, 0, 0});
    child->SetLocalPosition({0.1f, -0.0f, 2});
    child->SetTag("Player");
    child->SetActive(false);
    auto* p = child->AddComponent<DumpProbe>();
    p->target = root;
    root->AddComponent<Joystick>()->SetEnabled(false);
  }
};

TEST_F(DumpTest, ObjectsReadTopDownWithPlacementStateAndComponents) {
  ordered_json d = DumpWorld(world);
  EXPECT_EQ(Keys(d), (std::vector<std::string>{"time", "frame", "paused", "quit", "objects", "store", "log",
                                               "analytics", "haptics", "hapticCounts"}));
  // Just the root is listed here; the child appears inside its parent's "children".
  ASSERT_EQ(d["objects"].size(), 1u);
  const ordered_json& r = d["objects"][0];
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"name", "id", "tag", "active", "activeInHierarchy", "position", "rotation",
                                               "scale", "worldPosition", "components", "children"}));
  EXPECT_EQ(r["components"][0]["component"], "Joystick");
  EXPECT_EQ(r["components"][0]["enabled"], false);
  EXPECT_EQ(r["components"][0]["handleRange"], 100.0);

  const ordered_json& c = r["children"][0];
  EXPECT_EQ(c["name"], "Child");
  EXPECT_EQ(c["tag"], "Player");
  EXPECT_EQ(c["active"], false);
  EXPECT_EQ(c["activeInHierarchy"], false);
  EXPECT_EQ(c["position"].dump(), "[0.1,0.0,2.0]");  // no float noise, no -0
  EXPECT_EQ(c["worldPosition"].dump(), "[1.1,0.0,2.0]");
  EXPECT_EQ(c["scale"].dump(), "[1.0,1.0,1.0]");
  EXPECT_EQ(c["components"][0].dump(), R"({"component":"DumpProbe","enabled":true,"ratio":0.1,"target":"Root"})");
}

TEST_F(DumpTest, IdsFollowAnObjectWhereverItGoesAndAreNeverHandedOnAgain) {
  EXPECT_EQ(root->id(), 1u);
  EXPECT_EQ(child->id(), 2u);
  child->SetParent(nullptr);
  // The child was moved out first, so the copy consists of one object and takes just id 3. The
  // next object then gets 4, although the root's id 1 is no longer in use.
  GameObject* copy = world.scene.Instantiate(*root);
  world.scene.Destroy(root);
  world.scene.FlushDestroyed();  // frees the slot the next object takes
  GameObject* late = world.scene.CreateObject("Late");
  EXPECT_EQ(copy->id(), 3u);
  EXPECT_EQ(late->id(), 4u);

  ordered_json d = DumpWorld(world);
  ASSERT_EQ(d["objects"].size(), 3u);
  EXPECT_EQ(d["objects"][0]["name"], "Child");
  EXPECT_EQ(d["objects"][0]["id"], 2);  // the same object after it moved

  // Ids count within their own scene, so a second world of the same run dumps
  // the same ids whatever ran in the process before it.
  World other;
  GameObject* first = other.scene.CreateObject("Root");
  EXPECT_EQ(first->id(), 1u);
}

TEST_F(DumpTest, RotationsNearAFullTurnReadAsZero) {
  // Expressed between 0 and 360 this angle is 359.99999, which four decimals would turn into 360
  // unless a full turn is folded back to zero.
  root->SetLocalEulerAngles({0, -0.00001f, 0});
  EXPECT_EQ(DumpWorld(world)["objects"][0]["rotation"].dump(), "[0.0,0.0,0.0]");
}

TEST_F(DumpTest, StoreLogAnalyticsAndHapticsAreIncluded) {
  world.store->SetInt("money", 45);
  world.store->SetFloat("PlayerX", 6.25f);
  world.log.Info("Customer Count: 3");
  world.log.Error("bu nesne poolda yok");
  world.analytics->MissionStarted(2, {{"MainLevel", "1"}, {"Area", "b"}});
  world.haptics.Pulse(HapticPulse::Success);
  ordered_json d = DumpWorld(world);
  // Store entries come out sorted by key, not in the order they were set, with capitals before
  // small letters. The analytics parameters below keep the order they were given in.
  EXPECT_EQ(d["store"].dump(), R"({"PlayerX":6.25,"money":45})");
  EXPECT_EQ(d["log"].dump(),
            R"([{"level":"info","text":"Customer Count: 3"},{"level":"error","text":"bu nesne poolda yok"}])");
  EXPECT_EQ(d["analytics"].dump(), R"([{"kind":"mission_started","mission":2,"params":{"MainLevel":"1","Area":"b"}}])");
  ASSERT_EQ(d["haptics"].size(), 1u);
  EXPECT_EQ(d["haptics"][0]["kind"], "Success");
  EXPECT_EQ(d["hapticCounts"]["Success"], 1);
  // Kinds that were not played are still listed, with a count of zero.
  EXPECT_EQ(d["hapticCounts"]["Light"], 0);
}

TEST_F(DumpTest, TimeAndFrameFollowTheWorld) {
  world.Boot();
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
  ordered_json d = DumpWorld(world);
  // Boot does not count as a frame, so three frames of 1/60 s give frame 3 and time 0.05.
  EXPECT_EQ(d["frame"], 3);
  EXPECT_EQ(d["time"], 0.05);
}

TEST(RoundNumbersTest, RoundsToFourDecimalsAndDropsNegativeZero) {
  // -0.00001 rounds to negative zero and must lose its sign, the integer 7 must not gain a decimal
  // point, 1e20 must pass unchanged, and the inner array shows that rounding goes into nested
  // values.
  ordered_json j = {0.1f, -0.00001, -0.0, 1.23456789, -2.5, 7, 1e20, ordered_json::array({0.30000001f})};
  RoundNumbers(j);
  EXPECT_EQ(j.dump(), "[0.1,0.0,0.0,1.2346,-2.5,7,1e+20,[0.3]]");
}

TEST_F(DumpTest, TextIsIndentedAndEndsWithANewline) {
  std::string text = DumpText(world);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(text.rfind("{\n  \"time\": 0.0,\n", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
  // A second dump must match the first, so dumping may not change the world.
  EXPECT_EQ(text, DumpText(world));
}

TEST_F(DumpTest, AnUnwritableFileIsReported) {
  std::string error;
  EXPECT_FALSE(WriteDump(world, "/nonexistent-dir/d.json", error));
  EXPECT_EQ(error, "cannot write the dump to '/nonexistent-dir/d.json': No such file or directory");
}

}  // namespace
}  // namespace bistro
